#pragma once
// Logs: named lists of timestamped entries, kept in memory or written at once to a file, one UTF-8 line per
// entry: level tabs, "yyyy-mm-dd hh:nn:ss-zzz" (local time), tab, caption, tab, detail, CR LF.
// PublicLog is the program-wide file log, a new file PublicLog_yyyymmdd_hhnnss.log at every start.

#include <atomic>
#include <string>

#include "framework/xom_class.h"
#include "rtl/date_time.h"

namespace zf {

class TStream;

// One entry.
class TxomLogItem : public TXOMObject {
    ZF_CLASS(TxomLogItem, TXOMObject)
public:
    // LogDate is the moment of creation.
    explicit TxomLogItem(TCollection* collection = nullptr);

    // Universal time: the local time of creation through ToGMTTime.
    TDateTime LogDate() const { return FLogDate; }
    void SetLogDate(TDateTime value) { FLogDate = value; }
    // LogDate shifted back by the program's time-zone offset (the one ToGMTTime subtracts).
    TDateTime LocalLogDate() const;
    const std::string& LogCaption() const { return FLogCaption; }
    void SetLogCaption(const std::string& value) { FLogCaption = value; }
    const std::string& LogText() const { return FLogText; }
    void SetLogText(const std::string& value) { FLogText = value; }
    // Indentation; a negative level is stored as 0.
    int LogLevel() const { return FLogLevel; }
    void SetLogLevel(int value) { FLogLevel = value < 0 ? 0 : value; }

private:
    TDateTime FLogDate;
    std::string FLogCaption;
    std::string FLogText;
    int FLogLevel = 0;
};

enum TxomLogType { ltMemory, ltFile };
ZF_ENUM_NAMES(TxomLogType, "ltMemory", "ltFile")

// One log. LogText may be called from any thread: the list lock keeps entries and lines in order.
class TxomLogItems : public TXOMClass {
    ZF_CLASS(TxomLogItems, TXOMClass)
public:
    explicit TxomLogItems(TPersistent* owner = nullptr, const std::string& name = "");
    ~TxomLogItems() override;

    TxomLogItem* Items(int index) const override;
    // "unnamed" at first; named in error messages.
    const std::string& LogName() const { return FLogName; }
    void SetLogName(const std::string& value) { FLogName = value; }
    TxomLogType LogType() const { return FLogType; }
    void SetLogType(TxomLogType value) { FLogType = value; }
    // While false, LogText does nothing.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The file of an ltFile log.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }

    // Nothing (none) while disabled. ltMemory: appends an entry and returns it. ltFile: opens the file at
    // the first entry (and after each failure to), writes the entry's line, returns none. Raises
    // "Can not create log file <name> for <LogName>." when the file cannot be made; write errors pass on.
    virtual TxomLogItem* LogText(const std::string& caption, const std::string& text, int level = 0);
    // The entry's line, each field written on its own in parts of at most 10240 bytes.
    virtual void WriteLine(TStream* stream, TxomLogItem* item);
    // Creates (or empties) fileName and writes every entry's line to it.
    virtual void DumpToFile(const std::string& fileName);
    // The log file is open, or the list holds an entry.
    virtual bool HasContent() const;
    // The lines of all entries.
    std::string AsText();

protected:
    // Makes the file's folder with all missing parents, then creates (or empties) the file for reading
    // and writing, shared with nobody, through the wide file routines; the caller owns the stream. Raises
    // on failure.
    virtual TStream* CreateLogFile(const std::string& fileName);

private:
    TStream* OpenLogFile(const std::string& fileName);

    std::string FLogName = "unnamed";
    TxomLogType FLogType = ltMemory;
    std::atomic<bool> FEnabled = true;
    std::string FFileName;
    TStream* FLogFile = nullptr;
};

// The application-data folder (DefaultAppDataDir), then the application's short name (xomProductBaseName)
// and "Log", with a trailing "/".
std::string DefaultLogFolder();
// folder + "PublicLog_" + startTime as yyyymmdd_hhnnss + ".log"; folder ends with "/".
std::string PublicLogFileName(const std::string& folder, TDateTime startTime);

// The program-wide file log ("PublicLog", ltFile), named after the time the program started, in
// PublicLogFolder().
TxomLogItems* PublicLog();
// DefaultLogFolder() unless set. Setting it renames PublicLog's file while nothing has been written.
std::string PublicLogFolder();
void SetPublicLogFolder(const std::string& folder);
// Frees PublicLog (closing its file); the next PublicLog() makes it again.
void DonePublicLog();

} // namespace zf
