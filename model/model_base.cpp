/*
 * Packs a set of sync states into an integer and back, and stores a memory stream as a binary
 * property.
 */
#include "model/model_base.h"

#include "framework/filer.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCVAObject)
ZF_IMPLEMENT_CLASS(TCVAClass)

int32_t SyncStateToInteger(TSyncState state) {
    int32_t result = 0;
    for (int i = cvcsDBXmp; i <= cvcsVersions; ++i)
        if (state.Contains(static_cast<TSyncStateItem>(i))) result |= 1 << i;
    // cvcsDBXmp with cvcsVersions gives 1 | 4 = 5.
    return result;
}

TSyncState IntegerToSyncState(int32_t value) {
    TSyncState result;
    for (int i = cvcsDBXmp; i <= cvcsVersions; ++i)
        if (value & (1 << i)) result.Include(static_cast<TSyncStateItem>(i));
    return result;
}

void DefineMemoryStreamProperty(TFiler* filer, const std::string& name, TMemoryStream* stream) {
    filer->DefineBinaryProperty(
        name,
        [stream](TStream* s) {
            // Cleared first, so that empty stored data leaves an empty stream.
            stream->Clear();
            const int64_t count = s->Size() - s->Position();
            if (count > 0) stream->CopyFrom(s, count);
        },
        [stream](TStream* s) {
            // Rewinds, so that the whole content goes out wherever the position stood.
            stream->SetPosition(0);
            if (stream->Size() > 0) s->CopyFrom(stream, stream->Size());
        },
        true);
}

} // namespace zf
