#pragma once
// Data classes shared by the data object and list tests.

#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "rtl/streams.h"

namespace zf::xomtest {

// A plain record: what the streamers write and read back.
class TTestRecord : public TXOMObject {
    ZF_CLASS(TTestRecord, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    int Count() const { return FCount; }
    void SetCount(int value);
    double Price() const { return FPrice; }
    void SetPrice(double value) { FPrice = value; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool value) { FFlag = value; }

    // SetCount raises while set.
    bool RefuseCount = false;
    // What the setters saw of InAssign.
    std::vector<bool> CaptionWritesInAssign;

private:
    std::string FCaption;
    int FCount = 0;
    double FPrice = 0;
    bool FFlag = false;
};

class TTestPart : public TXOMObject {
    ZF_CLASS(TTestPart, TXOMObject)
public:
    using TXOMObject::TXOMObject;
};

// A record with sub-objects: an owned child object, an owned list, a reference it does not own, an owned
// list made only on demand, an event, a property that is not stored and one that cannot be written.
class TTestItem : public TTestRecord {
    ZF_CLASS(TTestItem, TTestRecord)
public:
    explicit TTestItem(TCollection* collection = nullptr);
    ~TTestItem() override;

    // Owned: setting copies into them.
    TTestPart* Child() const { return FChild; }
    void SetChild(TTestPart* value) { FChild->Assign(value); }
    TXOMClass* Parts() const { return FParts; }
    void SetParts(TXOMClass* value) { FParts->Assign(value); }
    TXOMObject* Ref() const { return FRef; }
    void SetRef(TXOMObject* value) { FRef = value; }
    TXOMClass* Extra() const { return FExtra; }
    void SetExtra(TXOMClass* value);
    TXOMClass* EnsureExtra();
    const TNotifyEvent& OnPing() const { return FOnPing; }
    void SetOnPing(TNotifyEvent value) { FOnPing = std::move(value); }
    const std::string& Scratch() const { return FScratch; }
    void SetScratch(const std::string& value) { FScratch = value; }
    std::string Fixed() const { return "fixed"; }

private:
    TTestPart* FChild;
    TXOMClass* FParts;
    TXOMObject* FRef = nullptr;
    TXOMClass* FExtra = nullptr;
    TNotifyEvent FOnPing;
    std::string FScratch;
};

// Definitions of these classes are changed by tests (required, lengths, display text), so each topic has its own.
class TValidatedRecord : public TTestRecord {
    ZF_CLASS(TValidatedRecord, TTestRecord)
public:
    using TTestRecord::TTestRecord;
};

class TDisplayedRecord : public TTestRecord {
    ZF_CLASS(TDisplayedRecord, TTestRecord)
public:
    using TTestRecord::TTestRecord;
};

// A list that records its property events and the order in which it is locked.
class TRecordingList : public TXOMClass {
    ZF_CLASS(TRecordingList, TXOMClass)
public:
    using TXOMClass::TXOMClass;
    void NotifyPropEvent(TOMProp* prop, TObject* sender, bool flag, int kind, TObject* value,
                         TXOMClass* list) override;
    void LockList() override;
    bool TryLockList() override;

    std::vector<int> EventKinds;
    // Also records the kinds here when set: it outlives the list.
    std::vector<int>* EventLog = nullptr;
    // Shared by the lists of one test: "lock <Name>" in the order the locks were asked for.
    std::vector<std::string>* LockLog = nullptr;
};

// A stream that records the size of each write.
class TRecordingStream : public TStream {
    ZF_CLASS(TRecordingStream, TStream)
public:
    int64_t Write(const void* buffer, int64_t count) override;
    std::vector<int64_t> Writes;
    std::string Bytes;
};

// Installs a trace sink writing into a stream for the scope of a test.
class TTraceCapture {
public:
    TTraceCapture();
    ~TTraceCapture();
    TTraceCapture(const TTraceCapture&) = delete;
    TTraceCapture& operator=(const TTraceCapture&) = delete;
    // The lines written so far, without their CR LF.
    std::vector<std::string> Lines() const;
    TRecordingStream Stream;
};

} // namespace zf::xomtest
