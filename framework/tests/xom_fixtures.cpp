/*
 * Implements the data classes, recording list, recording stream and trace capture that the tests
 * share. The published blocks tie property names to getters and setters, so sorting and streaming
 * by name reach the same setters that record or refuse a write. The recorders note a call and pass
 * it on or keep its bytes, and the trace capture reads its lines back from such a stream.
 */
#include "framework/tests/xom_fixtures.h"

#include "framework/trace.h"

namespace zf::xomtest {

// Tests use these names as text, for example Sort({"Count"}), so renaming one here breaks them
// without a compile error.
ZF_PUBLISHED(TTestRecord) {
    c.Property("Caption", &TTestRecord::Caption, &TTestRecord::SetCaption).Kind(tkWString);
    c.Property("Count", &TTestRecord::Count, &TTestRecord::SetCount).Default(0);
    c.Property("Price", &TTestRecord::Price, &TTestRecord::SetPrice);
    c.Property("Flag", &TTestRecord::Flag, &TTestRecord::SetFlag).Default(false);
}

ZF_IMPLEMENT_CLASS(TTestPart)

ZF_PUBLISHED(TTestItem) {
    c.Property("Child", &TTestItem::Child, &TTestItem::SetChild);
    c.Property("Parts", &TTestItem::Parts, &TTestItem::SetParts);
    c.Property("Ref", &TTestItem::Ref, &TTestItem::SetRef);
    c.Property("Extra", &TTestItem::Extra, &TTestItem::SetExtra);
    c.Property("OnPing", &TTestItem::OnPing, &TTestItem::SetOnPing);
    c.Property("Scratch", &TTestItem::Scratch, &TTestItem::SetScratch).Stored(false);
    // Without a setter the property can only be read.
    c.Property("Fixed", &TTestItem::Fixed);
}

ZF_IMPLEMENT_CLASS(TValidatedRecord)
ZF_IMPLEMENT_CLASS(TDisplayedRecord)
ZF_IMPLEMENT_CLASS(TRecordingList)
ZF_IMPLEMENT_CLASS(TRecordingStream)

void TTestRecord::SetCaption(const std::string& value) {
    // One entry for each write, also when the value stays the same.
    CaptionWritesInAssign.push_back(InAssign());
    FCaption = value;
}

void TTestRecord::SetCount(int value) {
    // Raises before the assignment, so the old count survives.
    if (RefuseCount) throw EConvertError("unlucky");
    FCount = value;
}

// Child and Parts are made without an owner, so the destructor has to free them.
TTestItem::TTestItem(TCollection* collection)
    : TTestRecord(collection), FChild(Create<TTestPart>(nullptr)),
      FParts(Create<TXOMClass>(TTestPart::StaticClass(), nullptr, "Parts")) {}

TTestItem::~TTestItem() {
    FChild->Free();
    FParts->Free();
    // Null unless it was set or EnsureExtra made it. FRef is left alone, as it belongs to someone
    // else.
    if (FExtra) FExtra->Free();
}

// Keeps the pointer itself, unlike SetChild and SetParts, which copy; the destructor later frees
// it.
void TTestItem::SetExtra(TXOMClass* value) { FExtra = value; }

TXOMClass* TTestItem::EnsureExtra() {
    if (!FExtra) FExtra = Create<TXOMClass>(TTestPart::StaticClass(), this, "Extra");
    return FExtra;
}

void TRecordingList::NotifyPropEvent(TOMProp* prop, TObject* sender, bool flag, int kind, TObject* value,
                                     TXOMClass* list) {
    TXOMClass::NotifyPropEvent(prop, sender, flag, kind, value, list);
    EventKinds.push_back(kind);
    if (EventLog) EventLog->push_back(kind);
}

void TRecordingList::LockList() {
    // Logged before the call that may block, so the log shows the order of requests.
    if (LockLog) LockLog->push_back("lock " + Name());
    TXOMClass::LockList();
}

bool TRecordingList::TryLockList() {
    // Logged even if the attempt fails.
    if (LockLog) LockLog->push_back("lock " + Name());
    return TXOMClass::TryLockList();
}

int64_t TRecordingStream::Write(const void* buffer, int64_t count) {
    Writes.push_back(count);
    Bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    return count;
}

TTraceCapture::TTraceCapture() {
    auto* sink = Create<TTraceSink>();
    sink->SetStream(&Stream);
    SetTraceSink(sink);
}

// Removes the sink while Stream still exists; members are destroyed only after this body.
TTraceCapture::~TTraceCapture() { SetTraceSink(nullptr); }

std::vector<std::string> TTraceCapture::Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last CR LF is left out: "a\r\nb" gives only "a".
    for (size_t end; (end = Stream.Bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(Stream.Bytes.substr(start, end - start));
    return lines;
}

} // namespace zf::xomtest
