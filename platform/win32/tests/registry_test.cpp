/*
 * Exercises the registry accessor end to end on real SQLite files: typed values, key paths,
 * deletion, moving, saving, access rights, and behaviour with several connections, threads and
 * processes. WriteTypedValues and ExpectTypedValues are the shared pair: one fills a branch with a
 * value of each common type, the other checks it, whether the file was reopened, written by
 * another process or restored from a saved key. Many tests open a second accessor on the same
 * path, because only a separate connection shows what really reached the file. Some also ask the
 * sqlite3 tool for row counts, which does not depend on the accessor's own look-ups.
 */
#include "platform/win32/registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/env_scope.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testkit::Sqlite3;

constexpr char kBranch[] = "\\Software\\Corvanta\\CVZFL";
// The explicit length of 6 is needed: the data starts with a zero byte, so a string built from the
// literal alone would be empty. The two quotes at the end would break SQL text that was pasted
// together.
const std::string kBinary = std::string("\x00\x01\xFF\x7F'\"", 6);
// Characters of two and three UTF-8 bytes, so that a size counted in characters differs from one
// counted in bytes.
const std::string kText = "Grüße, Привет, 日本語 ✓";
// The fraction is 13.5 / 24 = 0.5625, which a double holds exactly.
const TDateTime kWhen = 46000.5625; // 2025-12-09 13:30

// An ASSERT in this helper only leaves the helper, not the calling test; the test is marked as
// failed but runs on. The key is closed at the end, so callers start again with no current key.
void WriteTypedValues(TRegistry& reg) {
    ASSERT_TRUE(reg.OpenKey(kBranch, true));
    reg.WriteInteger("Count", -123456);
    // 2 to the power of 40 does not fit into 32 bits; cut down to them it would read back as 0.
    reg.WriteInt64("Big", int64_t{1} << 40);
    // 0.1 has no exact binary form, so the exact comparison on reading holds only if the 8 bytes
    // come back unchanged, without a detour through decimal text.
    reg.WriteFloat("Ratio", 0.1);
    reg.WriteString("Text", kText);
    reg.WriteBinaryData("Blob", kBinary.data(), static_cast<int>(kBinary.size()));
    reg.WriteDateTime("When", kWhen);
    reg.WriteBool("Flag", true);
    reg.WriteCurrency("Price", Currency::FromRaw(123456789));
    reg.CloseKey();
}

// Leaves the branch open as the current key, so a caller that goes on with the same accessor must
// use full paths or close the key first.
void ExpectTypedValues(TRegistry& reg) {
    ASSERT_TRUE(reg.OpenKeyReadOnly(kBranch));
    EXPECT_EQ(reg.ReadInteger("count"), -123456); // names ignore case
    EXPECT_EQ(reg.ReadInt64("Big"), int64_t{1} << 40);
    EXPECT_EQ(reg.ReadFloat("Ratio"), 0.1);
    EXPECT_EQ(reg.ReadString("Text"), kText);
    EXPECT_EQ(reg.ReadBinaryBytes("Blob"), kBinary);
    EXPECT_EQ(reg.ReadDateTime("When"), kWhen);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    EXPECT_EQ(reg.ReadCurrency("Price").Raw(), 123456789);
    EXPECT_EQ(reg.GetDataType("Count"), rdInteger);
    // Dates have no registry type of their own: they are kept as the 8 raw bytes of the double,
    // hence binary data of size 8.
    EXPECT_EQ(reg.GetDataType("When"), rdBinary);
    EXPECT_EQ(reg.GetDataType("Text"), rdString);
    EXPECT_EQ(reg.GetDataSize("When"), 8);
    EXPECT_EQ(reg.GetDataSize("Text"), static_cast<int>(kText.size()) + 1); // with the terminating zero
    EXPECT_EQ(reg.GetDataSize("Blob"), 6);
    // The list is compared whole and in name order, not in the order of writing, so a ninth value
    // left in the branch fails here too. The restore test relies on this to notice a leftover
    // value.
    EXPECT_EQ(reg.GetValueNames(),
              (std::vector<std::string>{"Big", "Blob", "Count", "Flag", "Price", "Ratio", "Text", "When"}));
}

// A new fixture object is made for each test, so each starts without a store file.
class RegistryStore : public ::testing::Test {
protected:
    testkit::TempDir FDir;
    // Built from FDir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string FFile = FDir.File("store/registry.sqlite"); // the folder is made with the file
};

TEST_F(RegistryStore, TypedValuesSurviveReopening) {
    {
        // The inner block ends this accessor before the next one opens the file, so the values can
        // only come from disk.
        TRegistry reg(KEY_ALL_ACCESS, FFile);
        WriteTypedValues(reg);
    }
    TRegistry again(KEY_READ, FFile);
    ExpectTypedValues(again);
}

// Tokens and passwords live in the settings: a new settings file and its journal are readable by the user only.
TEST_F(RegistryStore, ANewFileIsTheUsersAlone) {
    // With this mask a file created in the ordinary way would come out as 0644, so 0600 below
    // proves that the store narrows the rights itself. The mask belongs to the whole process and
    // is put back afterwards.
    const mode_t old = ::umask(022);
    {
        TRegistry reg(KEY_ALL_ACCESS, FFile);
        WriteTypedValues(reg);
        // Checked while the accessor still lives, because SQLite normally removes the -wal file
        // when the last connection closes.
        for (const std::string& file : {FFile, FFile + "-wal"}) {
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
    }
    ::umask(old);
    TRegistry again(KEY_READ, FFile);
    ExpectTypedValues(again);
}

// Run by the test below in a child process: writes the values and exits.
TEST(RegistryChild, WritesTypedValues) {
    // The variable is set only in the forked child, so an ordinary run of all tests skips this
    // one.
    const char* file = std::getenv("ZF_REGISTRY_CHILD_FILE");
    if (!file) GTEST_SKIP() << "only run as the child of TypedValuesCrossAProcessRestart";
    TRegistry reg(KEY_ALL_ACCESS, file);
    // A failed assertion in the helper makes the child's test run end with a non-zero exit code,
    // which is how the parent learns of it.
    WriteTypedValues(reg);
}

TEST_F(RegistryStore, TypedValuesCrossAProcessRestart) {
    // The child at once replaces itself with a fresh run of this test program, so it shares no
    // SQLite state with the parent. Exit code 127 marks a failed exec.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("ZF_REGISTRY_CHILD_FILE", FFile.c_str(), 1);
        ::execl("/proc/self/exe", "registry_child", "--gtest_filter=RegistryChild.WritesTypedValues",
                nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WEXITSTATUS means something only after a normal exit, so a child ended by a signal has to be
    // ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    // A skipped child test would also exit with 0; the value checks below catch that case, since
    // the branch would be missing.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    TRegistry reg(KEY_READ, FFile);
    ExpectTypedValues(reg);
}

TEST_F(RegistryStore, MissingValuesAndWrongTypes) {
    TRegistry reg(KEY_ALL_ACCESS, FFile);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Test", true));
    reg.WriteString("Text", "abc");
    reg.WriteBinaryData("Long", "0123456789ABCDEF", 16);
    EXPECT_FALSE(reg.ValueExists("Nothing"));
    EXPECT_EQ(reg.GetDataSize("Nothing"), -1);
    EXPECT_EQ(reg.GetDataType("Nothing"), rdUnknown);
    EXPECT_EQ(reg.ReadString("Nothing"), "");
    EXPECT_THROW(reg.ReadInteger("Nothing"), ERegistryException);
    // Caught by hand instead of with EXPECT_THROW because the exact message is checked as well.
    try {
        reg.ReadInteger("Text");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid registry data type: \"Text\"");
    }
    // A value longer than the 8 bytes of a date does not read as one.
    EXPECT_THROW(reg.ReadDateTime("Long"), ERegistryException);
    // The buffer is exactly as long as the value, the smallest size that ReadBinaryData accepts
    // for it.
    char buffer[16];
    EXPECT_EQ(reg.ReadBinaryData("Long", buffer, sizeof buffer), 16);
    EXPECT_FALSE(reg.OpenKey("\\Software\\Missing", false));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Missing"));
}

TEST_F(RegistryStore, KeysCompareIgnoringCaseAndKeepTheirSpelling) {
    TRegistry reg(KEY_ALL_ACCESS, FFile);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Äpfel\\Sub", true));
    reg.WriteInteger("Wert", 1);
    reg.CloseKey();
    // The umlaut matters: SQLite's built-in NOCASE folds ASCII letters only and would not match
    // these two spellings.
    EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\äPFEL\\sub"));
    ASSERT_TRUE(reg.OpenKey("\\software\\ÄPFEL", false));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"Sub"});
    ASSERT_TRUE(reg.OpenKey("SUB", false)); // relative to the current key
    // The current path is put together from the spellings the caller used, while GetKeyNames
    // returns the stored one, "Sub".
    EXPECT_EQ(reg.CurrentPath(), "\\software\\ÄPFEL\\SUB");
    reg.WriteInteger("WERT", 2); // the same value, keeping the name it was made with
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"Wert"});
    EXPECT_EQ(reg.ReadInteger("wert"), 2);
    EXPECT_TRUE(reg.CreateKey("\\SOFTWARE\\ÄPFEL\\SUB")); // exists already
    reg.SetRootKey(HKEY_LOCAL_MACHINE);                   // another tree
    EXPECT_FALSE(reg.KeyExists("\\Software"));
}

// A path is found at any depth, short ones and those deeper than one statement joins alike, and a missing
// level anywhere, or a current key deleted under the reader, finds nothing.
TEST_F(RegistryStore, PathsOfAnyDepthAreFoundLevelByLevel) {
    TRegistry reg(KEY_ALL_ACCESS, FFile);
    // Builds a path with numbered levels: path(3) gives \L0\L1\L2, and path(3, 1) gives
    // \L0\none1\L2, where the middle level does not exist. The default of -1 matches no level, so
    // the path is complete.
    auto path = [](int depth, int missingAt = -1) {
        std::string p;
        for (int i = 0; i < depth; ++i)
            p += "\\" + std::string(i == missingAt ? "none" : "L") + std::to_string(i);
        return p;
    };
    constexpr int kDeepest = 70;
    // One call creates all 70 levels; every shorter path tested below is a beginning of this one.
    ASSERT_TRUE(reg.OpenKey(path(kDeepest), true));
    reg.WriteInteger("v", kDeepest);
    ASSERT_TRUE(reg.OpenKey(path(2), false));
    reg.WriteInteger("v", 2);
    reg.CloseKey();
    // The depths sit on both sides of 32 and 64, where splitting a long path into several
    // statements could go wrong by one level, besides the shortest and the deepest path.
    for (int depth : {1, 2, 3, 5, 31, 32, 33, 34, 64, 65, kDeepest}) {
        SCOPED_TRACE(depth);
        EXPECT_TRUE(reg.KeyExists(path(depth)));
        EXPECT_TRUE(reg.KeyExists(LowerCase(path(depth))));
        // Breaks the first, the middle and the last level in turn; for depth 5 these are levels 0,
        // 2 and 4. At depth 1 all three are level 0.
        for (int missing : {0, depth / 2, depth - 1})
            EXPECT_FALSE(reg.KeyExists(path(depth, missing)));
        EXPECT_FALSE(reg.KeyExists(path(depth) + "\\none"));
    }
    EXPECT_TRUE(reg.OpenKeyReadOnly(path(kDeepest)));
    EXPECT_EQ(reg.ReadInteger("v"), kDeepest);
    // Relative to the current key, at a depth of one statement and beyond it.
    ASSERT_TRUE(reg.OpenKey(path(2), false));
    std::string below;
    for (int i = 2; i < kDeepest; ++i)
        below += "L" + std::to_string(i) + "\\";
    EXPECT_TRUE(reg.KeyExists("L2\\L3"));
    EXPECT_TRUE(reg.KeyExists(below));
    // L3 lies below L2, not directly below the current key \L0\L1, so a look-up that ignored the
    // parent would find it wrongly.
    EXPECT_FALSE(reg.KeyExists("L3"));
    ASSERT_TRUE(reg.OpenKey("L2\\L3", false));
    EXPECT_EQ(reg.CurrentPath(), path(2) + "\\L2\\L3");
    // Another connection deletes the key this one stands in: nothing is found below it.
    {
        TRegistry other(KEY_ALL_ACCESS, FFile);
        // path(4) is \L0\L1\L2\L3, the very key that reg has open.
        ASSERT_TRUE(other.DeleteKey(path(4)));
    }
    EXPECT_FALSE(reg.KeyExists("L4"));
    // An empty path stands for the current key itself, which is gone, although reg still holds its
    // id.
    EXPECT_FALSE(reg.KeyExists(""));
    EXPECT_FALSE(reg.OpenKey("L4", false));
    // Paths with a leading backslash start at the root key, so the stale current key does not
    // disturb them.
    EXPECT_TRUE(reg.KeyExists(path(2)));
    EXPECT_FALSE(reg.KeyExists(path(4)));
    ASSERT_TRUE(reg.OpenKeyReadOnly(path(2)));
    EXPECT_EQ(reg.ReadInteger("v"), 2);
}

// Readings may find a path again from memory, but only while the file is as it was: a key that another
// connection deletes and makes again (its ids then taken by other keys), or that this registry deletes or
// moves, is found where it is now.
TEST_F(RegistryStore, ReadingsFindKeysWhereTheyAreNow) {
    TRegistry reader(KEY_ALL_ACCESS, FFile);
    TRegistry writer(KEY_ALL_ACCESS, FFile);
    auto put = [](TRegistry& reg, const std::string& key, int value) {
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteInteger("v", value);
        reg.CloseKey();
    };
    // Gives -1 when the key is missing and -2 when the key is found but has no value "v", so a
    // remembered id that leads to a wrong key shows up as -2 or as a foreign number. The reading
    // spans the whole lambda, since paths are only remembered inside one.
    auto read = [](TRegistry& reg, const std::string& key) {
        TRegistry::TReading reading(&reg);
        if (!reg.OpenKey(key, false)) return -1;
        const int value = reg.ValueExists("v") ? reg.ReadInteger("v") : -2;
        reg.CloseKey();
        return value;
    };
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        put(writer, kBranch, round);
        // The first read has to look the path up, and the second may take it from memory; both
        // must give the same value.
        EXPECT_EQ(read(reader, kBranch), round);
        EXPECT_EQ(read(reader, kBranch), round);
        // Deletes one level above the branch, so the ids of both Corvanta and CVZFL become free.
        // The reader learns of this only through the changed data version of the file.
        ASSERT_TRUE(writer.DeleteKey("\\Software\\Corvanta"));
        EXPECT_EQ(read(reader, kBranch), -1);
        // The freed ids go to other keys first, holding other values.
        put(writer, "\\Software\\Filler" + std::to_string(round) + "\\A\\B", 100 + round);
    }
    put(writer, kBranch, 7);
    EXPECT_EQ(read(reader, kBranch), 7);
    // From here on the reading accessor makes the changes itself, so its remembered paths must
    // give way to its own writes as well as to foreign ones.
    ASSERT_TRUE(reader.DeleteKey(kBranch));
    EXPECT_EQ(read(reader, kBranch), -1);
    put(reader, "\\Software\\From\\Sub", 8);
    EXPECT_EQ(read(reader, "\\Software\\From\\Sub"), 8);
    ASSERT_TRUE(reader.OpenKey("\\Software", false));
    reader.MoveKey("From", "To", true);
    reader.CloseKey();
    EXPECT_EQ(read(reader, "\\Software\\From\\Sub"), -1);
    EXPECT_EQ(read(reader, "\\Software\\To\\Sub"), 8);
    // The old path is made again beside the moved key: "From" must lead to the new 9 and "To"
    // still to the 8 that was moved.
    put(reader, "\\Software\\From\\Sub", 9);
    EXPECT_EQ(read(reader, "\\Software\\From\\Sub"), 9);
    EXPECT_EQ(read(writer, "\\Software\\To\\Sub"), 8);
}

TEST_F(RegistryStore, NamesWithQuotesAndSqlAreStoredLiterally) {
    // Quotes could end an SQL literal early, and the percent sign and underscore are wildcards of
    // LIKE. The empty name is legal for a value. No name holds a backslash, as that would split a
    // key into levels.
    const std::vector<std::string> names = {
        "Robert'); drop table regKey;--", "a\"b'c", "100%", "_", "x' or '1'='1", "semi;colon", "",
    };
    TRegistry reg(KEY_ALL_ACCESS, FFile);
    for (const std::string& name : names) {
        // An empty name adds no level below \Software, so it is tested as a value only; hence one
        // key fewer than values below.
        if (name.empty()) continue;
        ASSERT_TRUE(reg.OpenKey("\\Software\\" + name, true)) << name;
    }
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    for (const std::string& name : names)
        reg.WriteString(name, "value of " + name);
    std::vector<std::string> keys = reg.GetKeyNames();
    std::vector<std::string> values = reg.GetValueNames();
    EXPECT_EQ(keys.size(), names.size() - 1);
    EXPECT_EQ(values.size(), names.size());
    for (const std::string& name : names) {
        EXPECT_EQ(reg.ReadString(name), "value of " + name);
        if (!name.empty()) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), name), keys.end()) << name;
        }
    }
    // Taken as a LIKE pattern, the stored name "100%" would match this one.
    EXPECT_FALSE(reg.ValueExists("1000%")); // no pattern matching
    // Likewise "_" as a pattern would match any single character, and so "x".
    EXPECT_FALSE(reg.KeyExists("\\Software\\x"));
    EXPECT_EQ(Sqlite3(FFile, "select count(*) from regKey where name = 'Robert''); drop table regKey;--'"),
              "1");
}

TEST_F(RegistryStore, DeletingAKeyRemovesItsWholeSubtreeFromTheFile) {
    TRegistry reg(KEY_ALL_ACCESS, FFile);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Doomed\\A\\B\\C", true));
    reg.WriteInteger("deep", 1);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Doomed\\A2", true));
    reg.WriteString("side", "x");
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kept", true));
    reg.WriteString("stays", "y");
    reg.CloseKey();
    // The seven are Software, Doomed, A, B, C, A2 and Kept. The condition on parent leaves the
    // rows of the root keys out of the count.
    ASSERT_EQ(Sqlite3(FFile, "select count(*) from regKey where parent > 0"), "7");

    // Spelled in lower case, so deletion has to find the key ignoring case too. It takes five keys
    // away: Doomed, A, B, C and A2.
    EXPECT_TRUE(reg.DeleteKey("\\software\\doomed"));
    EXPECT_FALSE(reg.DeleteKey("\\Software\\Doomed"));
    // The sqlite3 tool sees no row of the deleted keys or their values.
    EXPECT_EQ(Sqlite3(FFile, "select name from regKey where parent > 0 order by name"), "Kept\nSoftware");
    EXPECT_EQ(Sqlite3(FFile, "select name from regValue"), "stays");
    EXPECT_EQ(Sqlite3(FFile, "pragma integrity_check"), "ok");
    EXPECT_FALSE(reg.DeleteKey("\\")); // a root key stays
}

TEST_F(RegistryStore, TwoThreadsWritingAtOnceLoseNothing) {
    constexpr int kCount = 150;
    auto writer = [&](int thread) {
        // Each thread has its own accessor, and so its own connection and current key; they meet
        // only in the file.
        TRegistry reg(KEY_ALL_ACCESS, FFile);
        for (int i = 0; i < kCount; ++i) {
            // The 150 writes go round seven sub-keys per thread, and after each one the thread
            // returns to the common key, so both threads keep creating keys and writing values in
            // the same tree.
            ASSERT_TRUE(reg.OpenKey(
                "\\Software\\Shared\\T" + std::to_string(thread) + "_" + std::to_string(i % 7), true));
            // The thread number times 1000 keeps the values apart, as i stays below 150: thread 2
            // writes 2005 for i = 5. A value that landed with the wrong thread would be seen.
            reg.WriteInteger("V" + std::to_string(i), thread * 1000 + i);
            reg.CloseKey();
            ASSERT_TRUE(reg.OpenKey("\\Software\\Shared", false));
            reg.WriteInteger("T" + std::to_string(thread) + "_" + std::to_string(i), i); // one key for both
            reg.CloseKey();
        }
    };
    std::thread a(writer, 1), b(writer, 2);
    a.join();
    b.join();
    TRegistry reg(KEY_READ, FFile);
    for (int thread = 1; thread <= 2; ++thread)
        for (int i = 0; i < kCount; ++i) {
            ASSERT_TRUE(reg.OpenKey(
                "\\Software\\Shared\\T" + std::to_string(thread) + "_" + std::to_string(i % 7), false));
            EXPECT_EQ(reg.ReadInteger("V" + std::to_string(i)), thread * 1000 + i);
            ASSERT_TRUE(reg.OpenKey("\\Software\\Shared", false));
            EXPECT_EQ(reg.ReadInteger("T" + std::to_string(thread) + "_" + std::to_string(i)), i);
        }
    // Two threads, each writing two values in each of 150 rounds, make 600 rows; a lost write or a
    // duplicate changes the count.
    EXPECT_EQ(Sqlite3(FFile, "select count(*) from regValue"), std::to_string(4 * kCount));
}

// Reads run statements kept from earlier reads: none of them may hold a snapshot that hides a later write of
// another connection, nor be shared by two threads reading through one connection at once.
TEST_F(RegistryStore, RepeatedReadsSeeEveryWriteOfAnotherConnection) {
    TRegistry reader(KEY_READ, FFile);
    {
        TRegistry writer(KEY_ALL_ACCESS, FFile);
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(writer.OpenKey(kBranch, true));
            writer.WriteInteger("Count", i);
            writer.CloseKey();
            ASSERT_TRUE(reader.OpenKeyReadOnly(kBranch));
            // The reader stays open through all rounds, so from the second round on it repeats
            // statements it has already run, and each must see the newest commit.
            EXPECT_EQ(reader.ReadInteger("Count"), i);
            reader.CloseKey();
        }
        ASSERT_TRUE(writer.DeleteKey(kBranch));
        EXPECT_FALSE(reader.KeyExists(kBranch));
    }
    // A connection opened after another closed runs its own statements on its own file.
    {
        TRegistry other(KEY_ALL_ACCESS, FDir.File("other.sqlite"));
        ASSERT_TRUE(other.OpenKey(kBranch, true));
        other.WriteString("Text", kText);
    }
    TRegistry again(KEY_READ, FDir.File("other.sqlite"));
    ASSERT_TRUE(again.OpenKeyReadOnly(kBranch));
    EXPECT_EQ(again.ReadString("Text"), kText);
    // The branch now exists in the other file only, so finding it here would mean that a statement
    // ran on the wrong connection.
    EXPECT_FALSE(reader.KeyExists(kBranch));

    {
        TRegistry writer(KEY_ALL_ACCESS, FFile);
        ASSERT_TRUE(writer.OpenKey(kBranch, true));
        writer.WriteInteger("Count", 7);
        writer.WriteString("Text", kText);
    }
    TRegistry shared(KEY_READ, FFile);
    // Atomic because both threads add to it; the result is checked after they have been joined.
    std::atomic<int> wrong = 0;
    auto read = [&] {
        // Both threads ask only for a full path, so neither depends on a current key that the
        // other could change.
        for (int i = 0; i < 300; ++i)
            if (!shared.KeyExists(kBranch)) ++wrong;
    };
    std::thread a(read), b(read);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A reading sees one state of the store however many statements it runs, ends without leaving a
// transaction open, and the next read sees what another connection wrote meanwhile; also once the
// process's database connections have turned SQLite's shared cache on.
TEST_F(RegistryStore, AReadingSeesOneStateAndTheNextSeesLaterWrites) {
    for (const int sharedCache : {0, 1}) {
        // The setting applies only to connections opened after the call, so it has to come before
        // the two accessors of this round are made.
        sqlite3_enable_shared_cache(sharedCache);
        TRegistry writer(KEY_ALL_ACCESS, FFile);
        auto write = [&](int value) {
            ASSERT_TRUE(writer.OpenKey(kBranch, true));
            writer.WriteInteger("Count", value);
            writer.CloseKey();
        };
        TRegistry reader(KEY_ALL_ACCESS, FFile);
        // Runs several look-ups one after the other; outside a reading each of them could see a
        // different state of the file.
        auto read = [&] {
            EXPECT_TRUE(reader.KeyExists(kBranch));
            EXPECT_TRUE(reader.OpenKeyReadOnly(kBranch));
            const int value = reader.ValueExists("Count") ? reader.ReadInteger("Count") : -1;
            reader.CloseKey();
            return value;
        };
        // Also resets the count for the second round, which starts with the 3 left by the first.
        write(1);
        {
            TRegistry::TReading reading(&reader);
            EXPECT_EQ(read(), 1);
            {
                TRegistry::TReading inner(&reader);
                // Another connection commits while the reading is open. WAL mode lets it through,
                // and the reader keeps its older state.
                write(2);
                EXPECT_EQ(read(), 1);
            }
            // The inner reading has ended by now; had it closed the transaction of the outer one,
            // this would already give 2.
            EXPECT_EQ(read(), 1);
        }
        EXPECT_EQ(read(), 2);
        // Writes of the same registry after a reading go through: no read transaction was left open.
        ASSERT_TRUE(reader.OpenKey(kBranch, true));
        reader.WriteInteger("Count", 3);
        reader.CloseKey();
        EXPECT_EQ(read(), 3);
        ASSERT_TRUE(writer.OpenKeyReadOnly(kBranch));
        EXPECT_EQ(writer.ReadInteger("Count"), 3);
    }
    // The switch holds for the whole process, so it is turned off again for the tests that follow.
    sqlite3_enable_shared_cache(0);
}

TEST_F(RegistryStore, AccessMaskGuardsWritesAndCreation) {
    TRegistry reg(KEY_READ, FFile);
    // KEY_READ is 0x20019 and lacks the bit 0x0004 of KEY_CREATE_SUB_KEY, while KEY_WRITE,
    // 0x20006, has it. OpenKey reports the refusal with false, CreateKey with an exception.
    EXPECT_FALSE(reg.OpenKey("\\Software\\New", true)); // no right to create
    EXPECT_THROW(reg.CreateKey("\\Software\\New"), ERegistryException);
    reg.SetAccess(KEY_WRITE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\New", true));
    reg.WriteInteger("v", 1);
    reg.SetAccess(KEY_READ);
    // A key keeps the access it was opened with, so it is opened again for the new mask to count.
    ASSERT_TRUE(reg.OpenKey("\\Software\\New", false));
    try {
        reg.WriteInteger("v", 2);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for value \"v\"");
    }
    // The refused write must leave the earlier value in place.
    EXPECT_EQ(reg.ReadInteger("v"), 1);
}

TEST_F(RegistryStore, MoveKeyAndRenameValue) {
    TRegistry reg(KEY_ALL_ACCESS, FFile);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Old\\Child", true));
    reg.WriteString("s", "deep");
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    // A copy without deletion: "Old" has to remain, as the next line moves it.
    reg.MoveKey("Old", "Copy", false);
    // "Moved" does not exist yet, so the missing level is made on the way to the target.
    reg.MoveKey("Old", "Moved\\Inside", true);
    reg.MoveKey("Moved", "Moved\\Inside\\Loop", true); // into itself: nothing
    EXPECT_FALSE(reg.KeyExists("Old"));
    EXPECT_TRUE(reg.KeyExists("Moved"));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Copy\\Child", false));
    EXPECT_EQ(reg.ReadString("s"), "deep");
    ASSERT_TRUE(reg.OpenKey("\\Software\\Moved\\Inside\\Child", false));
    EXPECT_EQ(reg.ReadString("s"), "deep");
    reg.WriteInteger("other", 5);
    // "other" held the integer 5 before; afterwards one value is left, with the type and data of
    // "s".
    reg.RenameValue("s", "other"); // replaces
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"other"});
    EXPECT_EQ(reg.ReadString("other"), "deep");
}

TEST_F(RegistryStore, SaveKeyAndRestoreKeyReplaceTheBranch) {
    TRegistry reg(KEY_ALL_ACCESS, FFile);
    WriteTypedValues(reg);
    ASSERT_TRUE(reg.OpenKey(std::string(kBranch) + "\\Sub\\Deeper", true));
    reg.WriteString("name with \"quotes\"", "v");
    reg.CloseKey();
    std::string saved = FDir.File("branch.reg");
    ASSERT_TRUE(reg.SaveKey(kBranch, saved));
    EXPECT_FALSE(reg.SaveKey("\\Software\\Missing", FDir.File("none.reg")));

    ASSERT_TRUE(reg.OpenKey(kBranch, false));
    // The branch is changed in three ways: a value overwritten, one added and a sub-key deleted.
    // The restore has to undo each of them, so merging the file into the key would not be enough.
    reg.WriteInteger("Count", 0);
    reg.WriteInteger("Added", 1);
    reg.CloseKey();
    ASSERT_TRUE(reg.DeleteKey(std::string(kBranch) + "\\Sub"));

    // A file that is no saved key changes nothing.
    testkit::WriteFileBytes(FDir.File("bad.reg"), "ZFREG1\nK \nV zz 1 00\n");
    EXPECT_FALSE(reg.RestoreKey(kBranch, FDir.File("bad.reg")));
    EXPECT_FALSE(reg.RestoreKey(kBranch, FDir.File("missing.reg")));
    ASSERT_TRUE(reg.OpenKey(kBranch, false));
    // "Added" is not in the saved file, so finding it shows that the failed restores did not empty
    // the branch first.
    EXPECT_TRUE(reg.ValueExists("Added"));
    reg.CloseKey();

    ASSERT_TRUE(reg.RestoreKey(kBranch, saved));
    ExpectTypedValues(reg); // "Added" is gone, "Count" is back
    ASSERT_TRUE(reg.OpenKey(std::string(kBranch) + "\\Sub\\Deeper", false));
    EXPECT_EQ(reg.ReadString("name with \"quotes\""), "v");
}

// A process killed in the middle of its writes leaves each change whole: the branch is always one of the two
// saved versions, never a mixture or a half-restored key.
TEST_F(RegistryStore, AKilledWriterLeavesNoHalfChange) {
    constexpr int kValues = 60;
    std::string saved[2] = {FDir.File("a.reg"), FDir.File("b.reg")};
    {
        TRegistry reg(KEY_ALL_ACCESS, FFile);
        for (int version = 0; version < 2; ++version) {
            // In the first round there is nothing to delete and DeleteKey gives false, which is
            // accepted for version 0 only.
            ASSERT_TRUE(reg.DeleteKey("\\Software\\Crash") || version == 0);
            for (int i = 0; i < kValues; ++i) {
                ASSERT_TRUE(reg.OpenKey("\\Software\\Crash\\K" + std::to_string(i % 5), true));
                // Every value of a version holds the version number, so a mixture of both shows as
                // values that disagree.
                reg.WriteInteger("V" + std::to_string(i), version);
            }
            reg.CloseKey();
            ASSERT_TRUE(reg.SaveKey("\\Software\\Crash", saved[version]));
        }
    }
    // Through the pipe the child reports that four restores are done, so the kill falls into
    // steady rewriting and not into its start.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child opens its own accessor after the fork, and the parent's was closed before it,
        // since an SQLite connection must not be carried across a fork.
        TRegistry reg(KEY_ALL_ACCESS, FFile);
        // The number of rounds only has to outlast the kill.
        for (int round = 0; round < 100000; ++round) {
            if (!reg.RestoreKey("\\Software\\Crash", saved[round % 2])) ::_exit(2);
            if (round == 3 && ::write(ready[1], "r", 1) != 1) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    // The parent has closed its own writing end, so if the child dies early this returns 0 and
    // fails instead of waiting for ever.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ::usleep(20000);
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the file is
    // examined.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    EXPECT_EQ(Sqlite3(FFile, "pragma integrity_check"), "ok");
    TRegistry reg(KEY_READ, FFile);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Crash\\K0", false));
    // Either version is right, depending on when the kill came; the first value decides which one
    // the other 59 must match.
    int version = reg.ReadInteger("V0");
    for (int i = 0; i < kValues; ++i) {
        ASSERT_TRUE(reg.OpenKey("\\Software\\Crash\\K" + std::to_string(i % 5), false)) << i;
        EXPECT_EQ(reg.ReadInteger("V" + std::to_string(i)), version) << i;
    }
    // Exactly 60 rows: none missing from an unfinished restore and none left over from the version
    // it replaced.
    EXPECT_EQ(Sqlite3(FFile, "select count(*) from regValue"), std::to_string(kValues));
}

TEST(RegistryDefaults, StoreLivesUnderTheXdgConfigFolder) {
    testkit::TEnvScope config("XDG_CONFIG_HOME", "/some/config");
    EXPECT_EQ(DefaultRegistryFileName(), "/some/config/" + RegistryFolderName() + "/registry.sqlite");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    // Only the absence of the relative folder is checked, because the path used instead depends on
    // the home folder of whoever runs the test.
    EXPECT_EQ(DefaultRegistryFileName().find("relative"), std::string::npos);
}

} // namespace
} // namespace zf
