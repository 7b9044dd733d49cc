/*
 * Tests the key-value store in both its forms, in memory and in an SQLite file. A suite run once
 * per backend fixes the shared rules: values come back exactly, a key holds one kind at a time,
 * and missing keys give the default. The remaining tests concern the file: writes are committed at
 * once, a folder admits one open store at a time, an unusable file is moved aside, and the default
 * store lives in the data folder. Several of them look at the folder or the database directly, so
 * that they do not rely on the store's own word.
 */
#include "platform/KeyValueStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/LogCapture.hpp"
#include "platform/DataFolder.hpp"
#include "platform/TestFolder.hpp"

namespace bw::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// With a zero wait, opening a folder that is in use fails at once and does not hold up the test
// run.
KeyValueStore::OpenOptions NoWait() {
    return KeyValueStore::OpenOptions{std::chrono::milliseconds(0)};
}

// Reads in binary mode, so that files can be compared byte for byte.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files in `folder` whose names start with `prefix`, other than `except`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "starts with" test.
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// Reads one value through a connection of its own, as another process would see the file.
std::string ReadWithSqlite(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened read-only, so that looking at the file can neither create nor change it.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Stays in place when the query fails or finds nothing, so a comparison in the test shows that
    // plainly.
    std::string out = "<no row>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The text was copied into a string above because finalizing frees SQLite's buffer. The
    // statement has to go before the connection, as sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Both backends must keep the same values the same way.
class KeyValueStoreBackendTest : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<KeyValueStore> Make() {
        // The parameter picks the backend: true opens a file store in the test's folder, false
        // makes one in memory.
        return GetParam() ? KeyValueStore::Open(folder_.Path(), NoWait()) : KeyValueStore::InMemory();
    }
    TestFolder folder_;
};

TEST_P(KeyValueStoreBackendTest, KeepsEachKindExactly) {
    auto store = Make();
    // The s suffix keeps the embedded zero, giving four bytes; a plain C string would end after
    // the "a".
    const std::string binary = "a\0b\xff"s;
    ASSERT_TRUE(store->SetInt("min", std::numeric_limits<std::int32_t>::min()));
    ASSERT_TRUE(store->SetInt("max", std::numeric_limits<std::int32_t>::max()));
    ASSERT_TRUE(store->SetFloat("third", 1.0f / 3.0f));
    ASSERT_TRUE(store->SetFloat("negative zero", -0.0f));
    ASSERT_TRUE(store->SetString("utf8", "Brindlewick \xc3\xa9\xe2\x82\xac"));
    ASSERT_TRUE(store->SetString("empty", ""));
    ASSERT_TRUE(store->SetString("bytes", binary));
    ASSERT_TRUE(store->SetInt("Case", 1));
    ASSERT_TRUE(store->SetInt("case", 2));

    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    // Negative zero compares equal to zero, so only the sign bit shows that it was kept. The
    // default of 1 is positive, so a missing entry would fail as well.
    EXPECT_TRUE(std::signbit(store->GetFloat("negative zero", 1.0f)));
    EXPECT_EQ(store->GetString("utf8"), "Brindlewick \xc3\xa9\xe2\x82\xac");
    // Find tells an empty string apart from a missing key, which Get with its default would not.
    EXPECT_EQ(store->FindString("empty"), std::optional<std::string>(""));
    EXPECT_EQ(store->GetString("bytes"), binary);
    EXPECT_EQ(store->GetInt("Case"), 1);
    EXPECT_EQ(store->GetInt("case"), 2);
    // The keys come back sorted by byte value, so the capital in "Case" puts it ahead of "bytes".
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Case", "bytes", "case", "empty", "max", "min",
                                                       "negative zero", "third", "utf8"}));
}

TEST_P(KeyValueStoreBackendTest, AKeyHoldsOneKindAndOtherReadsGiveTheDefault) {
    auto store = Make();
    store->SetInt("k", 7);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
    EXPECT_FALSE(store->FindFloat("k"));
    // Text that looks like a number stays text.
    store->SetString("k", "12");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "12");
    store->SetFloat("k", 3.0f);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetFloat("k"), 3.0f);
    // Each write replaced the entry whatever its kind was, so one key remains after an integer, a
    // string and a float.
    EXPECT_EQ(store->Keys().size(), 1u);
}

TEST_P(KeyValueStoreBackendTest, HasKeyAndDeleteKey) {
    auto store = Make();
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("gone", 42), 42);
    EXPECT_TRUE(store->DeleteKey("gone")) << "deleting a missing key is not a failure";

    store->SetString("gone", "here");
    store->SetString("kept", "here");
    EXPECT_TRUE(store->HasKey("gone"));
    EXPECT_TRUE(store->DeleteKey("gone"));
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("gone", "default"), "default");
    EXPECT_TRUE(store->HasKey("kept"));
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreBackendTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "InMemory"; });

TEST(KeyValueStoreTest, ValuesOutliveTheStoreAndEachWriteIsCommittedAtOnce) {
    TestFolder folder;
    const fs::path file = folder / std::string(KeyValueStore::kFileName);
    {
        // The inner scope closes this store before the folder is opened again below; a folder
        // still in use would be refused.
        auto store = KeyValueStore::Open(folder.Path(), NoWait());
        EXPECT_EQ(store->File(), file);
        store->SetString("save_data", "first");
        store->SetString("save_data", "second");
        // Another connection sees the value while the store is still open: nothing waits in memory.
        EXPECT_EQ(ReadWithSqlite(file, "SELECT value FROM entries WHERE key = 'save_data'"), "second");
        // SQLite records write-ahead logging in the file itself, so a separate connection reports
        // it too.
        EXPECT_EQ(ReadWithSqlite(file, "PRAGMA journal_mode"), "wal");
    }
    auto reopened = KeyValueStore::Open(folder.Path(), NoWait());
    EXPECT_EQ(reopened->GetString("save_data"), "second");
}

TEST(KeyValueStoreTest, ASecondOpenOfTheFolderIsRefusedUntilTheFirstCloses) {
    TestFolder folder;
    auto first = KeyValueStore::Open(folder.Path(), NoWait());
    first->SetInt("coins", 5);
    // Caught by hand, since the folder and the message inside the exception are checked as well as
    // its type.
    try {
        KeyValueStore::Open(folder.Path(), NoWait());
        FAIL() << "a second store opened on a folder in use";
    } catch (const KeyValueStore::FolderInUse& error) {
        EXPECT_EQ(error.Folder(), folder.Path());
        EXPECT_NE(std::string(error.what()).find("in use"), std::string::npos) << error.what();
    }
    EXPECT_EQ(first->GetInt("coins"), 5) << "the refused open must not disturb the first store";
    // Destroying the store is what releases the folder, so the same open now succeeds.
    first.reset();
    auto second = KeyValueStore::Open(folder.Path(), NoWait());
    EXPECT_EQ(second->GetInt("coins"), 5);
}

// Writes a database with a table named like ours but with other columns.
void WriteForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    // ASSERT macros need a function returning void, and a failure here leaves this helper alone,
    // not the calling test.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE entries (id INTEGER, payload BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(KeyValueStoreTest, AnUnusableFileIsRenamedAsideAndANewStoreStarted) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"text file", [](const fs::path& f) { std::ofstream(f) << "coins=100\n"; }},
        {"random bytes",
         [](const fs::path& f) {
             std::string bytes(8192, '\0');
             // The bytes come from a formula and so are the same on every run: 7, 138, then 269,
             // which wraps to 13. The first is not the "S" that an SQLite file begins with.
             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
             std::ofstream(f, std::ios::binary) << bytes;
         }},
        {"damaged header",
         [](const fs::path& f) {
             {
                 // A real store is written and closed first, so that the damage is done to a
                 // complete database that nobody has open.
                 auto store = KeyValueStore::Open(f.parent_path(), NoWait());
                 store->SetString("save_data", std::string(5000, 'x'));
             }
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Offset 16 lies just past SQLite's 16-byte signature. The file still begins like a
             // database, but the header fields that follow are spoiled. Opening for both reading
             // and writing keeps the rest of the contents.
             io.seekp(16);
             io << "\x07\x07\x07\x07";
         }},
        {"foreign database", WriteForeignDatabase},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const fs::path file = folder / std::string(KeyValueStore::kFileName);
        c.make(file);
        // A folder has no bytes to compare, so this stays empty for that case and the comparison
        // below is skipped.
        const std::string before = fs::is_regular_file(file) ? ReadBytes(file) : "";

        // Capturing starts after the bad file is made, because the damaged header case opens a
        // store of its own while making it.
        const LogCapture log;
        auto store = KeyValueStore::Open(folder.Path(), NoWait());
        EXPECT_FALSE(store->HasKey("save_data"));
        EXPECT_TRUE(store->SetInt("fresh", 1));

        // A file moved aside keeps the store's file name followed by a dot and more. SQLite's -wal
        // and -shm companions are left out, so that exactly one main file has to remain.
        std::vector<fs::path> aside;
        for (const fs::path& p :
             FilesStartingWith(folder.Path(), std::string(KeyValueStore::kFileName) + "."))
            if (p.string().find("-wal") == std::string::npos && p.string().find("-shm") == std::string::npos)
                aside.push_back(p);
        ASSERT_EQ(aside.size(), 1u);
        if (!before.empty()) {
            EXPECT_TRUE(ReadBytes(aside[0]) == before) << "the old file must be kept as it was";
        }
        int warnings = 0;
        for (const auto& entry : log.Entries())
            if (entry.level == DebugLog::Level::Warning) ++warnings;
        EXPECT_EQ(warnings, 1);
        EXPECT_NE(log.Lines().at(0).find(aside[0].filename().string()), std::string::npos)
            << log.Lines().at(0);
    }
}

TEST(KeyValueStoreTest, ASecondDamagedFileOnTheSameDayIsKeptUnderAnotherName) {
    TestFolder folder;
    const fs::path file = folder / std::string(KeyValueStore::kFileName);
    for (const char* text : {"first bad", "second bad"}) {
        std::ofstream(file) << text;
        // The returned store is destroyed at the end of this statement, which frees the folder.
        // The fresh database it leaves behind is then removed, so that the next bad text can take
        // its place.
        KeyValueStore::Open(folder.Path(), NoWait());
        fs::remove(file);
    }
    std::vector<std::string> kept;
    for (const fs::path& p : FilesStartingWith(folder.Path(), std::string(KeyValueStore::kFileName) + "."))
        kept.push_back(ReadBytes(p));
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad"}));
}

TEST(KeyValueStoreTest, DefaultIsTheDataFolderStoreUnlessReplaced) {
    TestFolder folder;
    const auto savedOverride = DataFolder::Override();
    DataFolder::SetOverride(folder / "data");
    // Null drops the current default, and the next call to Default opens the store in the data
    // folder. The override must be in place by then, or the user's own folder would be used.
    KeyValueStore::SetDefault(nullptr);

    KeyValueStore::Default().SetInt("opened", 1);
    EXPECT_EQ(KeyValueStore::Default().File(), folder / "data" / std::string(KeyValueStore::kFileName));
    EXPECT_TRUE(KeyValueStore::HasDefault());

    KeyValueStore::SetDefault(KeyValueStore::InMemory());
    EXPECT_FALSE(KeyValueStore::Default().HasKey("opened"));
    KeyValueStore::SetDefault(nullptr);
    EXPECT_FALSE(KeyValueStore::HasDefault());
    // The value written before the in-memory store took over is read back from the file.
    EXPECT_EQ(KeyValueStore::Default().GetInt("opened"), 1)
        << "closing the default lets the folder open again";

    // The file store is closed before the override is put back and the test folder is removed.
    KeyValueStore::SetDefault(nullptr);
    if (savedOverride) {
        DataFolder::SetOverride(*savedOverride);
    } else {
        DataFolder::ClearOverride();
    }
}

TEST(KeyValueStoreTest, AFolderThatCannotBeMadeIsReported) {
    TestFolder folder;
    // A path below a regular file cannot be created by any user, so this does not depend on
    // permissions.
    std::ofstream(folder / "file") << "not a folder";
    EXPECT_THROW(KeyValueStore::Open(folder / "file" / "data", NoWait()), KeyValueStore::OpenFailed);
}

}  // namespace
}  // namespace bw::test
