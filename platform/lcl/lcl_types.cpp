/*
 * Turns a message button into its modal result, and a handle into its object, or nullptr when the
 * object is gone.
 */
#include "platform/lcl/lcl_types.h"

#include "rtl/exceptions.h"
#include "rtl/object.h"

namespace zf {

TModalResult ModalResultOfButton(TMsgDlgBtn Button) {
    // Indexed by TMsgDlgBtn, so the order must match that enum; mbHelp (10) lands on mrNone.
    static constexpr TModalResult results[] = {mrYes,   mrNo,   mrOk,      mrCancel,   mrAbort, mrRetry,
                                               mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone,  mrClose};
    const int i = static_cast<int>(Button);
    return i >= 0 && i <= static_cast<int>(mbClose) ? results[i] : mrNone;
}

TObject* LiveObjectOfHandle(int64_t Handle) {
    try {
        return ObjectFromHandle(Handle);
    } catch (const EInvalidCast&) {
        return nullptr;
    }
}

} // namespace zf
