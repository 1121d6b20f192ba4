#pragma once
// A GUID text made when first read: most objects and lists never have theirs asked for, and making one
// for every object created costs more than the object. Once set (or made) it stays as it is; an empty
// text set on purpose stays empty. Until then the object carries one pointer, not a whole text.

#include <atomic>
#include <string>

namespace zf {

class TLazyGUID {
public:
    TLazyGUID() = default;
    ~TLazyGUID() { delete FText.load(std::memory_order_relaxed); }
    TLazyGUID(const TLazyGUID&) = delete;
    TLazyGUID& operator=(const TLazyGUID&) = delete;

    const std::string& Get() const {
        if (const std::string* text = FText.load(std::memory_order_acquire)) return *text;
        return Make();
    }
    void Set(const std::string& value);

private:
    // Two threads reading a new object's GUID at once see the same text: the first text stored wins
    // (om_object.cpp).
    const std::string& Make() const;

    mutable std::atomic<std::string*> FText = nullptr;
};

} // namespace zf
