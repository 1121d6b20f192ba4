#pragma once
// A GUID text made when first read: most objects and lists never have theirs asked for, and making one
// for every object created costs more than the object. Once set (or made) it stays as it is; an empty
// text set on purpose stays empty.

#include <atomic>
#include <string>

namespace zf {

class TLazyGUID {
public:
    TLazyGUID() = default;
    TLazyGUID(const TLazyGUID&) = delete;
    TLazyGUID& operator=(const TLazyGUID&) = delete;
    ~TLazyGUID() { delete FText.load(std::memory_order_relaxed); }

    const std::string& Get() const {
        const std::string* text = FText.load(std::memory_order_acquire);
        return text ? *text : Make();
    }
    void Set(const std::string& value);

private:
    // Under a lock picked by address, so that two threads reading a new object's GUID see the same text
    // (om_object.cpp).
    const std::string& Make() const;

    // One pointer until the text exists: objects come by the million.
    mutable std::atomic<std::string*> FText = nullptr;
};

} // namespace zf
