#pragma once
// A GUID text made when first read: most objects and lists never have theirs asked for, and making one
// for every object created costs more than the object. Once set (or made) it stays as it is; an empty
// text set on purpose stays empty.

#include <atomic>
#include <string>

namespace zf {

class TLazyGUID {
public:
    const std::string& Get() const {
        if (!FReady.load(std::memory_order_acquire)) Make();
        return FText;
    }
    void Set(const std::string& value) {
        FText = value;
        FReady.store(true, std::memory_order_release);
    }

private:
    // Under a lock picked by address, so that two threads reading a new object's GUID see the same text
    // (om_object.cpp).
    void Make() const;

    mutable std::string FText;
    mutable std::atomic<bool> FReady = false;
};

} // namespace zf
