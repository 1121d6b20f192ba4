#include "framework/log.h"

#include <algorithm>
#include <mutex>

#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/time_zones.h"
#include "rtl/date_format.h"
#include "rtl/file_stream.h"
#include "rtl/string_stream.h"

namespace zf {

ZF_PUBLISHED(TxomLogItem) {
    c.Property("LogDate", &TxomLogItem::LogDate, &TxomLogItem::SetLogDate).TypeName("TDateTime");
    c.Property("LocalLogDate", &TxomLogItem::LocalLogDate).TypeName("TDateTime");
    c.Property("LogCaption", &TxomLogItem::LogCaption, &TxomLogItem::SetLogCaption).Kind(tkWString);
    c.Property("LogText", &TxomLogItem::LogText, &TxomLogItem::SetLogText).Kind(tkWString);
    c.Property("LogLevel", &TxomLogItem::LogLevel, &TxomLogItem::SetLogLevel).Default(0);
}

ZF_PUBLISHED(TxomLogItems) {
    c.Property("LogName", &TxomLogItems::LogName, &TxomLogItems::SetLogName).Kind(tkWString);
    c.Property("LogType", &TxomLogItems::LogType, &TxomLogItems::SetLogType);
    c.Property("Enabled", &TxomLogItems::Enabled, &TxomLogItems::SetEnabled).Default(true);
    c.Property("FileName", &TxomLogItems::FileName, &TxomLogItems::SetFileName).Kind(tkWString);
}

namespace {

constexpr int64_t PartSize = 10240;

// One field of a line, in parts; a stream that takes nothing of a part fails the write rather than
// looping for ever.
void WriteField(TStream* stream, const std::string& field) {
    int64_t done = 0;
    const auto size = static_cast<int64_t>(field.size());
    while (done < size) {
        int64_t written = stream->Write(field.data() + done, std::min(PartSize, size - done));
        if (written <= 0) throw EWriteError("Stream write error");
        done += written;
    }
}

// The application's short name (part of the application identity): the folder of its data.

// A file of the wide file routines, closed with the stream.
class TLogFile : public THandleStream {
public:
    explicit TLogFile(THandle handle) : THandleStream(handle) {}
    ~TLogFile() override { WideFileClose(Handle()); }
};

TDateTime ProgramStartTime() {
    static const TDateTime start = Now();
    return start;
}

// The start time is taken when the program starts, not when the log is first used.
[[maybe_unused]] const TDateTime gStartTime = ProgramStartTime();

} // namespace

// --- TxomLogItem ----------------------------------------------------------------------------------

TxomLogItem::TxomLogItem(TCollection* collection) : TXOMObject(collection), FLogDate(ToGMTTime(Now())) {}

TDateTime TxomLogItem::LocalLogDate() const { return FLogDate + TimeZoneOffset / 24.0; }

// --- TxomLogItems ---------------------------------------------------------------------------------

TxomLogItems::TxomLogItems(TPersistent* owner, const std::string& name)
    : TXOMClass(TxomLogItem::StaticClass(), owner, name) {}

TxomLogItems::~TxomLogItems() {
    if (FLogFile) FLogFile->Free();
}

TxomLogItem* TxomLogItems::Items(int index) const { return static_cast<TxomLogItem*>(TXOMClass::Items(index)); }

TxomLogItem* TxomLogItems::LogText(const std::string& caption, const std::string& text, int level) {
    if (!FEnabled) return nullptr;
    TXOMListLock guard(this);
    if (FLogType == ltMemory) {
        auto* item = static_cast<TxomLogItem*>(Add());
        item->SetLogCaption(caption);
        item->SetLogText(text);
        item->SetLogLevel(level);
        return item;
    }
    if (!FLogFile) FLogFile = OpenLogFile(FFileName);
    Owned<TxomLogItem> item = MakeOwned<TxomLogItem>(nullptr);
    item->SetLogCaption(caption);
    item->SetLogText(text);
    item->SetLogLevel(level);
    WriteLine(FLogFile, item.get());
    return nullptr;
}

void TxomLogItems::WriteLine(TStream* stream, TxomLogItem* item) {
    WriteField(stream, std::string(static_cast<size_t>(item->LogLevel()), '\t'));
    WriteField(stream, FormatDateTime("yyyy-mm-dd hh:nn:ss-zzz", item->LocalLogDate()));
    WriteField(stream, "\t");
    WriteField(stream, item->LogCaption());
    WriteField(stream, "\t");
    WriteField(stream, item->LogText());
    WriteField(stream, "\r\n");
}

void TxomLogItems::DumpToFile(const std::string& fileName) {
    Owned<TStream> file(OpenLogFile(fileName));
    for (int i = 0; i < Count(); ++i) WriteLine(file.get(), Items(i));
}

bool TxomLogItems::HasContent() const { return FLogFile != nullptr || Count() > 0; }

std::string TxomLogItems::AsText() {
    TStringStream text;
    for (int i = 0; i < Count(); ++i) WriteLine(&text, Items(i));
    return text.DataString();
}

TStream* TxomLogItems::CreateLogFile(const std::string& fileName) {
    const std::string folder = WideExtractFilePath(fileName);
    if (!folder.empty() && !WideForceDirectories(folder)) throw EFCreateError("Cannot create folder " + folder);
    THandle handle = WideFileCreate(fileName, fmCreate | fmShareExclusive, 0666);
    if (handle == feInvalidHandle) throw EFCreateError("Cannot create file " + fileName);
    return new TLogFile(handle);
}

TStream* TxomLogItems::OpenLogFile(const std::string& fileName) {
    try {
        return CreateLogFile(fileName);
    } catch (...) {
        throw EFCreateError("Can not create log file " + fileName + " for " + FLogName + ".");
    }
}

// --- the global log -------------------------------------------------------------------------------

std::string DefaultLogFolder() {
    // The application-data folder, then the application's short name and "Log".
    return DefaultAppDataDir() + xomProductBaseName + "/Log/";
}

std::string PublicLogFileName(const std::string& folder, TDateTime startTime) {
    return folder + "PublicLog_" + FormatDateTime("yyyymmdd_hhnnss", startTime) + ".log";
}

namespace {

std::mutex gPublicLogLock;
TxomLogItems* gPublicLog = nullptr;
std::string gPublicLogFolder;

std::string FolderLocked() { return gPublicLogFolder.empty() ? DefaultLogFolder() : gPublicLogFolder; }

} // namespace

TxomLogItems* PublicLog() {
    std::lock_guard<std::mutex> guard(gPublicLogLock);
    if (!gPublicLog) {
        gPublicLog = Create<TxomLogItems>();
        gPublicLog->SetLogName("PublicLog");
        gPublicLog->SetLogType(ltFile);
        gPublicLog->SetFileName(PublicLogFileName(FolderLocked(), ProgramStartTime()));
    }
    return gPublicLog;
}

std::string PublicLogFolder() {
    std::lock_guard<std::mutex> guard(gPublicLogLock);
    return FolderLocked();
}

void SetPublicLogFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(gPublicLogLock);
    gPublicLogFolder = folder;
    if (!gPublicLogFolder.empty() && gPublicLogFolder.back() != '/') gPublicLogFolder += '/';
    if (gPublicLog && !gPublicLog->HasContent())
        gPublicLog->SetFileName(PublicLogFileName(FolderLocked(), ProgramStartTime()));
}

void DonePublicLog() {
    std::lock_guard<std::mutex> guard(gPublicLogLock);
    if (gPublicLog) gPublicLog->Free();
    gPublicLog = nullptr;
}

} // namespace zf
