#pragma once
// TvxNotifyPersistent: a persistent base that reports changes through OnChanged, held back while updates
// nest; TvxChangeHold, the scoped hold of a change handler.

#include <cstdint>

#include "rtl/persistent.h"

namespace zf {

class TvxNotifyPersistent : public TPersistent {
    ZF_CLASS(TvxNotifyPersistent, TPersistent)
public:
    TvxNotifyPersistent() = default;

    // Calls OnChanged unless an update is open.
    virtual void Change();
    void BeginUpdate() { ++FUpdateCount; }
    // Closing the last update reports nothing: the next Change does.
    void EndUpdate() { --FUpdateCount; }
    bool IsUpdating() const { return FUpdateCount != 0; }
    int32_t UpdateCount() const { return FUpdateCount; }

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

private:
    int32_t FUpdateCount = 0;
    TNotifyEvent FOnChanged;
};

// Stores value in field; true when it differed, so the setter reports a change.
template <class V> bool UpdateValue(V& field, const V& value) {
    if (field == value) return false;
    field = value;
    return true;
}

// Holds a change handler back for a scope (an Assign that reports once at its end) and puts it back after.
class TvxChangeHold {
public:
    explicit TvxChangeHold(TNotifyEvent& event) : FEvent(event), FSaved(std::move(event)) {
        FEvent = nullptr;
    }
    ~TvxChangeHold() { FEvent = std::move(FSaved); }
    TvxChangeHold(const TvxChangeHold&) = delete;
    TvxChangeHold& operator=(const TvxChangeHold&) = delete;

private:
    TNotifyEvent& FEvent;
    TNotifyEvent FSaved;
};

} // namespace zf
