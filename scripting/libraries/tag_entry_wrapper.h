#pragma once
// TTagEntryWrapper: a tag-table row as scripts see it, twelve fields by name. The row's value decoder and
// code-list builder never cross, so a row made back from a wrapper has neither.

#include <string>

#include "metadata/tag_table_rows.h"
#include "platform/script/bindings.h"

namespace zf {

class TTagEntryWrapper : public TatRecordWrapper {
    ZF_CLASS(TTagEntryWrapper, TatRecordWrapper)
public:
    TTagEntryWrapper();
    // A new wrapper holding the row's fields, handed to the running script.
    static Variant CreateFromRecord(const TTagEntry& entry);
};

// A row read back from a wrapper; it keeps the texts the row points to.
struct TTagEntryCopy {
    explicit TTagEntryCopy(const Variant& wrapper);
    TTagEntryCopy(const TTagEntryCopy&) = delete;
    TTagEntryCopy& operator=(const TTagEntryCopy&) = delete;
    TTagEntry Entry;

private:
    std::string FName, FDesc, FCode, FFormatS, FData, FRaw;
};

} // namespace zf
