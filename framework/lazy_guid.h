#pragma once
// A GUID text made when first read: most objects and lists never have theirs asked for, and making one
// for every object created costs more than the object. Once set (or made) it stays as it is; an empty
// text set on purpose stays empty.

#include <atomic>
#include <cstdint>
#include <string>

namespace zf {

class TLazyGUID {
public:
    TLazyGUID() = default;
    TLazyGUID(const TLazyGUID&) = delete;
    TLazyGUID& operator=(const TLazyGUID&) = delete;
    ~TLazyGUID() {
        if (std::string* text = FText.load(std::memory_order_relaxed); HasText(text)) Drop(text);
    }

    const std::string& Get() const {
        std::string* text = FText.load(std::memory_order_acquire);
        return HasText(text) ? *text : Make();
    }
    void Set(const std::string& value);
    // The text itself is kept: a GUID read from a row costs no second copy.
    void Set(std::string&& value);
    // The text still to be made is the braced form instead of the compact one; a GUID already there stays.
    void MakeBracedWhenRead();

private:
    // Until the text exists the pointer holds one of these marks: which form the first read makes.
    static constexpr uintptr_t cCompactMark = 0, cBracedMark = 1;
    static bool HasText(const std::string* text) { return reinterpret_cast<uintptr_t>(text) > cBracedMark; }
    // Under a lock picked by address, so that two threads reading a new object's GUID see the same text
    // (om_object.cpp).
    const std::string& Make() const;
    template <class T> void Store(T&& value);
    // The text object lives in a small block, as the objects that carry it do.
    template <class T> static std::string* NewText(T&& value);
    static void Drop(std::string* text);

    // One pointer until the text exists: objects come by the million.
    mutable std::atomic<std::string*> FText = nullptr;
};

} // namespace zf
