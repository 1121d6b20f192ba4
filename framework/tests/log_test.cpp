#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "framework/log.h"
#include "framework/tests/xom_fixtures.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/time_zones.h"
#include "rtl/date_format.h"
#include "rtl/format_settings.h"
#include "testkit/temp_dir.h"

namespace zf {

using xomtest::TRecordingStream;

namespace {

// A file log whose "file" is a recording stream.
class TRecordedLog : public TxomLogItems {
    ZF_CLASS(TRecordedLog, TxomLogItems)
public:
    using TxomLogItems::TxomLogItems;
    TRecordingStream* File = nullptr;
    int Opened = 0;

protected:
    TStream* CreateLogFile(const std::string&) override {
        ++Opened;
        File = Create<TRecordingStream>();
        return File;
    }
};

ZF_IMPLEMENT_CLASS(TRecordedLog)

// A stream that takes a few bytes of each write.
class TTrickleStream : public TRecordingStream {
    ZF_CLASS(TTrickleStream, TRecordingStream)
public:
    int64_t Write(const void* buffer, int64_t count) override {
        return TRecordingStream::Write(buffer, std::min<int64_t>(count, Limit));
    }
    int64_t Limit = 3;
};

ZF_IMPLEMENT_CLASS(TTrickleStream)

const std::regex LineShape(R"((\t*)\d{4}-\d\d-\d\d \d\d:\d\d:\d\d-\d{3}\t([^\t]*)\t([^\t]*)\r\n)");

std::string Line(TxomLogItems* log, TxomLogItem* item) {
    TRecordingStream stream;
    log->WriteLine(&stream, item);
    return stream.Bytes;
}

} // namespace

TEST(Log, MemoryLogKeepsEntries) {
    Owned<TxomLogItems> log = MakeOwned<TxomLogItems>();
    EXPECT_EQ(log->LogName(), "unnamed");
    EXPECT_EQ(log->LogType(), ltMemory);
    EXPECT_TRUE(log->Enabled());
    EXPECT_FALSE(log->HasContent());

    const TDateTime before = ToGMTTime(Now());
    TxomLogItem* item = log->LogText("Caption ü", "detail", 1);
    const TDateTime after = ToGMTTime(Now());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(log->Count(), 1);
    EXPECT_EQ(log->Items(0), item);
    EXPECT_EQ(item->LogCaption(), "Caption ü");
    EXPECT_EQ(item->LogText(), "detail");
    EXPECT_EQ(item->LogLevel(), 1);
    EXPECT_GE(item->LogDate(), before);
    EXPECT_LE(item->LogDate(), after);
    EXPECT_DOUBLE_EQ(item->LocalLogDate(), item->LogDate() + TimeZoneOffset / 24);
    EXPECT_TRUE(log->HasContent());

    EXPECT_EQ(log->LogText("second", "", -3)->LogLevel(), 0) << "negative levels are stored as 0";
    log->SetEnabled(false);
    EXPECT_EQ(log->LogText("ignored", "", 0), nullptr);
    EXPECT_EQ(log->Count(), 2);

    // AsText: every entry's line, in order.
    std::smatch m;
    std::string text = log->AsText();
    ASSERT_TRUE(std::regex_search(text, m, LineShape));
    EXPECT_EQ(m[1].str(), "\t");
    EXPECT_EQ(m[2].str(), "Caption ü");
    EXPECT_EQ(m[3].str(), "detail");
    text = m.suffix();
    ASSERT_TRUE(std::regex_match(text, m, LineShape));
    EXPECT_EQ(m[2].str(), "second");
}

TEST(Log, LineFormat) {
    Owned<TxomLogItems> log = MakeOwned<TxomLogItems>();
    Owned<TxomLogItem> item = MakeOwned<TxomLogItem>(nullptr);
    // 2026-03-04 05:06:07.089 local time; no zone shift, so that the milliseconds stay exact.
    const double savedZone = TimeZoneOffset;
    TimeZoneOffset = 0;
    item->SetLogDate(EncodeDateTime(2026, 3, 4, 5, 6, 7, 89));
    item->SetLogLevel(2);
    item->SetLogCaption("Caption");
    item->SetLogText("Detail");
    struct Case {
        int level;
        std::string caption, text, line;
    } cases[] = {
        {2, "Caption", "Detail", "\t\t2026-03-04 05:06:07-089\tCaption\tDetail\r\n"},
        {0, "", "", "2026-03-04 05:06:07-089\t\t\r\n"},
        {1, "a\tb", "ü€", "\t2026-03-04 05:06:07-089\ta\tb\tü€\r\n"},
    };
    for (const Case& c : cases) {
        item->SetLogLevel(c.level);
        item->SetLogCaption(c.caption);
        item->SetLogText(c.text);
        EXPECT_EQ(Line(log.get(), item.get()), c.line);
    }

    // The colons follow the locale's time separator; the hyphens and the blank do not change.
    TFormatSettings saved = DefaultFormatSettings();
    DefaultFormatSettings().TimeSeparator = '.';
    DefaultFormatSettings().DateSeparator = '/';
    std::string dotted = Line(log.get(), item.get());
    DefaultFormatSettings() = saved;
    TimeZoneOffset = savedZone;
    EXPECT_EQ(dotted, "\t2026-03-04 05.06.07-089\ta\tb\tü€\r\n");
}

TEST(Log, EachFieldIsWrittenOnItsOwnInPartsOf10240Bytes) {
    Owned<TxomLogItems> log = MakeOwned<TxomLogItems>();
    Owned<TxomLogItem> item = MakeOwned<TxomLogItem>(nullptr);
    std::string caption;
    while (caption.size() < 25000) caption += "ü";
    ASSERT_EQ(caption.size(), 25000u);
    item->SetLogLevel(1);
    item->SetLogCaption(caption);
    item->SetLogText("x");
    TRecordingStream stream;
    log->WriteLine(&stream, item.get());
    // Tabs, date, tab, caption in three parts, tab, detail, line end.
    EXPECT_EQ(stream.Writes, (std::vector<int64_t>{1, 23, 1, 10240, 10240, 4520, 1, 1, 2}));
    EXPECT_NE(stream.Bytes.find("\t" + caption + "\tx\r\n"), std::string::npos);

    // Empty fields write nothing.
    item->SetLogLevel(0);
    item->SetLogCaption("");
    item->SetLogText("");
    stream.Writes.clear();
    log->WriteLine(&stream, item.get());
    EXPECT_EQ(stream.Writes, (std::vector<int64_t>{23, 1, 1, 2}));

    // A stream that takes part of a write gets the rest next; one that takes nothing fails the line.
    TTrickleStream trickle;
    item->SetLogCaption("abcdefg");
    log->WriteLine(&trickle, item.get());
    EXPECT_TRUE(trickle.Bytes.ends_with("\tabcdefg\t\r\n"));
    trickle.Limit = 0;
    EXPECT_THROW(log->WriteLine(&trickle, item.get()), EWriteError);
}

TEST(Log, FileLogWritesEachEntryAtOnce) {
    Owned<TRecordedLog> log = MakeOwned<TRecordedLog>();
    log->SetLogType(ltFile);
    log->SetFileName("/nowhere/a.log");
    EXPECT_FALSE(log->HasContent());
    std::string caption(25000, 'c');
    EXPECT_EQ(log->LogText(caption, "detail", 0), nullptr) << "file entries are not kept";
    EXPECT_EQ(log->Count(), 0);
    EXPECT_TRUE(log->HasContent());
    ASSERT_NE(log->File, nullptr);
    EXPECT_EQ(log->File->Writes, (std::vector<int64_t>{23, 1, 10240, 10240, 4520, 1, 6, 2}));
    log->LogText("second", "", 0);
    EXPECT_EQ(log->Opened, 1) << "the file stays open";
    EXPECT_TRUE(log->File->Bytes.ends_with("\tsecond\t\r\n"));
}

TEST(Log, FileOnDisk) {
    testkit::TempDir dir;
    const std::string name = dir.File("new/folder/x.log");
    {
        Owned<TxomLogItems> log = MakeOwned<TxomLogItems>();
        log->SetLogType(ltFile);
        log->SetFileName(name);
        log->LogText("Eintrag ü", "€", 1);
        // Many threads at once: lines never interleave.
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 50; ++i) log->LogText("thread " + std::to_string(t), std::to_string(i), 0);
            });
        for (auto& t : threads) t.join();
    }
    std::string bytes = testkit::ReadFileBytes(name);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bytes, m, LineShape));
    EXPECT_EQ(m.position(0), 0);
    EXPECT_EQ(m[0].str().substr(0, 1) + m[2].str() + "|" + m[3].str(), "\tEintrag ü|€");
    int lines = 1;
    for (std::string rest = m.suffix(); std::regex_search(rest, m, LineShape); rest = m.suffix()) {
        EXPECT_EQ(m.position(0), 0) << "an interleaved line";
        ++lines;
    }
    EXPECT_EQ(lines, 201);
}

TEST(Log, FileThatCannotBeCreated) {
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("plain"), "a file, not a folder");
    const std::string name = dir.File("plain/sub/x.log");
    Owned<TxomLogItems> log = MakeOwned<TxomLogItems>();
    log->SetLogName("Errors");
    log->SetLogType(ltFile);
    log->SetFileName(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            log->LogText("a", "b", 0);
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), "Can not create log file " + name + " for Errors.");
        }
    }
    EXPECT_FALSE(log->HasContent());
    // The list lock was left.
    bool locked = false;
    std::thread([&] {
        locked = log->TryLockList();
        if (locked) log->UnLockList();
    }).join();
    EXPECT_TRUE(locked);

    // Once the way is clear, the next entry creates the file.
    std::filesystem::remove(dir.File("plain"));
    log->LogText("a", "b", 0);
    EXPECT_TRUE(std::filesystem::exists(name));
}

TEST(Log, DumpToFileReplacesTheFile) {
    testkit::TempDir dir;
    const std::string name = dir.File("dump.log");
    testkit::WriteFileBytes(name, std::string(5000, 'o'));
    Owned<TxomLogItems> log = MakeOwned<TxomLogItems>();
    log->LogText("one", "1", 0);
    log->LogText("two", "2", 3);
    log->DumpToFile(name);
    EXPECT_EQ(testkit::ReadFileBytes(name), log->AsText());
    EXPECT_EQ(log->LogType(), ltMemory) << "dumping keeps the log as it was";
    EXPECT_THROW(log->DumpToFile(dir.File("dump.log/x")), EFCreateError);
}

TEST(Log, PublicLogFile) {
    testkit::TempDir dir;
    // Below the application-data folder, in the application's short name and "Log".
    std::string savedName = xomProductBaseName;
    xomProductBaseName = "Zuffalo";
    EXPECT_EQ(DefaultLogFolder(), DefaultAppDataDir() + "Zuffalo/Log/");
    xomProductBaseName = savedName;

    EXPECT_EQ(PublicLogFileName("/data/Log/", EncodeDateTime(2026, 12, 3, 4, 5, 6, 700)),
              "/data/Log/PublicLog_20261203_040506.log");

    DonePublicLog();
    SetPublicLogFolder(dir.File("Zuffalo/Log"));
    TxomLogItems* log = PublicLog();
    EXPECT_EQ(log->LogName(), "PublicLog");
    EXPECT_EQ(log->LogType(), ltFile);
    EXPECT_EQ(log, PublicLog());
    log->LogText("started", "", 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "Zuffalo" / "Log"))
        files.push_back(entry.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(PublicLog_\d{8}_\d{6}\.log)"))) << files[0];
    EXPECT_EQ(log->FileName(), dir.File("Zuffalo/Log/" + files[0]));
    DonePublicLog();
    SetPublicLogFolder("");
    EXPECT_EQ(PublicLogFolder(), DefaultLogFolder());
    EXPECT_TRUE(std::regex_match(testkit::ReadFileBytes(dir.File("Zuffalo/Log/" + files[0])), LineShape));
}

} // namespace zf
