/*
 * Stores typed values by key in one SQLite table, in a data folder that a lock file reserves for a
 * single process. Open takes the folder lock, checks the database, sets a damaged file aside if
 * need be and hands the handle and the lock to the new object, which releases both when destroyed.
 * The typed setters and getters wrap their value in a Value and go through Write and Read, which
 * hold the store's mutex for the whole statement. Failures after opening are returned to the
 * caller, and most are also logged once per error code, rather than thrown.
 */
#include "platform/KeyValueStore.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/log/DebugLog.hpp"
#include "platform/DataFolder.hpp"

namespace bw {

// One stored value on its way to or from SQLite. Only the field that matches kind has a meaning;
// the others keep their defaults.
struct KeyValueStore::Value {
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

namespace {

namespace fs = std::filesystem;

// STRICT with an ANY column keeps each value exactly as written (no text-to-number coercion), so
// the kind of a value is the kind it was set with.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

// Guards g_default itself, not the work done on the store, which has its own mutex. Declared
// first, so it outlives the store at exit.
std::mutex g_defaultMutex;
std::unique_ptr<KeyValueStore> g_default;

// One statement, finalised on every path.
class Statement {
public:
    // The -1 makes SQLite read up to the terminating null. When preparing fails stmt_ stays null,
    // which sqlite3_finalize accepts, so callers need only test Ok() before using the statement.
    Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return code_ == SQLITE_OK; }
    int Code() const { return code_; }
    sqlite3_stmt* Get() const { return stmt_; }
    void BindText(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text may go away before the
        // step. Parameters are counted from 1, while result columns are counted from 0.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

// On SQLITE_OK the receiver owns db and must close it; on failure db is already closed and null,
// and message says why.
struct OpenResult {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string message;
};

// Clears the caller's pointer too, so a second call does nothing.
void Close(sqlite3*& db) {
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
}

// A single-value pragma or statement; returns the first column of the first row as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    // With no row the result is still SQLITE_OK and out is left untouched, which is how
    // OpenDatabase tells a missing table from a present one.
    Statement statement(db, sql);
    if (!statement.Ok()) return statement.Code();
    const int step = sqlite3_step(statement.Get());
    if (step == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.Get(), 0);
        out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    return step == SQLITE_DONE ? SQLITE_OK : step;
}

// Opens the database, checks it and only then prepares it for use. The order matters: the journal
// mode and the schema change the file, so they come after the checks that may reject it.
OpenResult OpenDatabase(const std::string& location, int flags, int busyMs) {
    OpenResult result;
    result.code = sqlite3_open_v2(location.c_str(), &result.db, flags, nullptr);
    // The message is taken as a string of its own because the text from sqlite3_errmsg belongs to
    // the handle that is closed here.
    auto fail = [&result](int code, std::string message) {
        result.code = code;
        result.message = std::move(message);
        Close(result.db);
        return std::move(result);
    };
    if (result.code != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the fuller message and must be
        // closed; it is null when SQLite could not allocate one.
        std::string message = result.db != nullptr ? sqlite3_errmsg(result.db) : sqlite3_errstr(result.code);
        return fail(result.code, message);
    }
    // Keeps to the primary result codes, so the comparisons here and the cases in FileIsAtFault
    // match without masking.
    sqlite3_extended_result_codes(result.db, 0);
    sqlite3_busy_timeout(result.db, busyMs);

    // Look before writing anything: a file that is not ours must be set aside as it was.
    std::string check;
    if (int code = QueryText(result.db, "PRAGMA quick_check", check); code != SQLITE_OK)
        return fail(code, sqlite3_errmsg(result.db));
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);
    std::string existing;
    if (int code = QueryText(result.db, "SELECT 1 FROM sqlite_schema WHERE name = 'entries'", existing);
        code != SQLITE_OK)
        return fail(code, sqlite3_errmsg(result.db));
    // The query yields "1" when the name exists and no row in a new database, where existing stays
    // empty and the probe is skipped. LIMIT 0 is enough because a missing column already fails
    // when the statement is prepared.
    if (!existing.empty()) {
        // A database of someone else's making can hold a table of this name with other columns.
        Statement probe(result.db, "SELECT key, value FROM entries LIMIT 0");
        if (!probe.Ok()) return fail(SQLITE_NOTADB, sqlite3_errmsg(result.db));
    }

    std::string mode;
    if (int code = QueryText(result.db, "PRAGMA journal_mode=WAL", mode); code != SQLITE_OK)
        return fail(code, sqlite3_errmsg(result.db));
    if (mode != "wal" && mode != "memory")
        return fail(SQLITE_CANTOPEN, "journal mode " + mode + " instead of wal");
    // In WAL mode FULL syncs the log at each commit, which Write relies on for a value to be on
    // disk when it returns.
    if (sqlite3_exec(result.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(result.db), sqlite3_errmsg(result.db));
    if (sqlite3_exec(result.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(result.db), sqlite3_errmsg(result.db));
    return result;
}

// Failures that say the file itself is unusable, as opposed to the disk or the folder.
bool FileIsAtFault(int code) {
    // Decides whether Open may move the file away and start a new one. Codes such as SQLITE_BUSY,
    // SQLITE_FULL or SQLITE_IOERR fall to the default, so the player's progress stays where it is
    // and Open throws instead.
    switch (code) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

// The local date, ten characters and a terminating null, which fits the buffer.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Moves the database and its journal files to "<name>.<date>" (then "-2", "-3", ... when taken),
// keeping the journal next to its database so the copy still opens as it was.
std::optional<fs::path> MoveAside(const fs::path& file) {
    // If the dated name is taken, the next tried ends in "-2", then "-3". A leftover "-wal" also
    // counts as taken, since SQLite would pair it with a database moved to that name.
    const std::string base = file.string() + "." + Today();
    fs::path aside = base;
    for (int n = 2; fs::exists(aside) || fs::exists(aside.string() + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code error;
    fs::rename(file, aside, error);
    // Nothing has been moved at this point, so the database and its journal are still together
    // under their old names.
    if (error) return std::nullopt;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (fs::exists(companion, error)) fs::rename(companion, aside.string() + suffix, error);
    }
    return aside;
}

// Waits up to the given time for the exclusive lock and returns the descriptor that holds it. The
// caller owns it, and closing it releases the lock. O_CLOEXEC keeps a program started by the game
// from inheriting the lock.
int LockFolder(const fs::path& folder, std::chrono::milliseconds wait) {
    const fs::path lockFile = folder / KeyValueStore::kLockFileName;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw KeyValueStore::OpenFailed(fmt::format("Cannot open the lock file {}: {}", lockFile.string(),
                                                    std::generic_category().message(errno)));
    }
    // The kernel lets go of the lock when the holder exits, however it exits.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Polled without blocking because flock has no timeout of its own. A wait of 0 gives one
    // attempt; with 120 ms the tries fall at about 0, 50, 100 and 150 ms, and the last one gives
    // up.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, as later calls, close among them, may overwrite errno.
        const int error = errno;
        // A signal interrupted the call, which says nothing about the lock, so it is tried again
        // without sleeping.
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            if (error != EWOULDBLOCK) {
                throw KeyValueStore::OpenFailed(fmt::format("Cannot lock {}: {}", lockFile.string(),
                                                            std::generic_category().message(error)));
            }
            throw KeyValueStore::FolderInUse(
                folder, fmt::format("The data folder {} is in use by another Brindlewick process; close "
                                    "that one first or pass --data-dir with another folder",
                                    folder.string()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fd;
}

}  // namespace

// Takes ownership of both the handle and the descriptor; a lockFd of -1 means no folder is locked.
KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path file, int lockFd)
    : db_(db), file_(std::move(file)), lockFd_(lockFd) {}

KeyValueStore::~KeyValueStore() {
    // The database is closed before the lock goes, so the next process to get the folder does not
    // meet a store that is still closing.
    Close(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& folder, OpenOptions options) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw OpenFailed(
            fmt::format("Cannot create the data folder {}: {}; pass --data-dir with a "
                        "writable folder",
                        folder.string(), error.message()));
    }
    // Taken before the database is touched, so two processes starting together cannot both check
    // the file or move it aside.
    const int lockFd = LockFolder(folder, options.inUseWait);
    const fs::path file = folder / kFileName;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // SQLite takes its busy timeout as an int in milliseconds; a negative wait becomes 0, which
    // means no waiting.
    const int busyMs = static_cast<int>(std::max<std::int64_t>(options.inUseWait.count(), 0));

    OpenResult opened = OpenDatabase(file.string(), flags, busyMs);
    // The file must exist as well: when it could not even be created, the trouble lies with the
    // folder and there is nothing to keep.
    if (opened.code != SQLITE_OK && FileIsAtFault(opened.code) && fs::exists(file, error)) {
        if (std::optional<fs::path> aside = MoveAside(file)) {
            DebugLog::Warning(
                "The progress store {} could not be read ({}); it was kept as {} and a new "
                "store was started",
                file.string(), opened.message, aside->string());
            // The old file has been renamed, so this creates an empty store under the usual name.
            // If the move failed, opened still holds the first error and the throw below reports
            // it.
            opened = OpenDatabase(file.string(), flags, busyMs);
        }
    }
    if (opened.code != SQLITE_OK) {
        ::close(lockFd);
        throw OpenFailed(fmt::format("Cannot open the progress store {}: {}", file.string(), opened.message));
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(opened.db, file, lockFd));
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    OpenResult opened = OpenDatabase(
        ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_FULLMUTEX,
        0);
    if (opened.code != SQLITE_OK) throw OpenFailed("Cannot start an in-memory store: " + opened.message);
    // No file and no lock: the empty path makes WarnOnce name the store "(in memory)", and the
    // contents end with the object.
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(opened.db, {}, -1));
}

KeyValueStore& KeyValueStore::Default() {
    std::lock_guard lock(g_defaultMutex);
    // Opened on first use with the mutex held, so two threads cannot both try to lock the folder.
    // If Open throws, g_default stays null and the next call tries again.
    if (!g_default) g_default = Open(DataFolder::Path());
    return *g_default;
}

void KeyValueStore::SetDefault(std::unique_ptr<KeyValueStore> store) {
    std::lock_guard lock(g_defaultMutex);
    // Destroys the store that was there, so references obtained from Default() before this are no
    // longer valid. Passing null makes the next Default() open the data folder again. A new store
    // on the same folder can be opened only after the old one is gone, as the lock is refused
    // within one process too.
    g_default = std::move(store);
}

bool KeyValueStore::HasDefault() {
    std::lock_guard lock(g_defaultMutex);
    return g_default != nullptr;
}

// The caller must hold mutex_, because warned_ changes here even though the method is const. The
// code alone decides, so a full disk is logged once however many writes fail.
void KeyValueStore::WarnOnce(int code, std::string_view what) const {
    if (std::find(warned_.begin(), warned_.end(), code) != warned_.end()) return;
    warned_.push_back(code);
    DebugLog::Warning(
        "Cannot {} the progress store {}: {}; the change is lost. Check the free space and "
        "that the data folder is writable",
        what, file_.empty() ? std::string("(in memory)") : file_.string(), sqlite3_errstr(code));
}

bool KeyValueStore::Write(std::string_view key, const Value& value) {
    std::lock_guard lock(mutex_);
    // Replacing the whole row lets a key change its kind, for example from an integer to a text.
    Statement statement(db_, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)");
    if (!statement.Ok()) {
        WarnOnce(statement.Code(), "write to");
        return false;
    }
    statement.BindText(1, key);
    switch (value.kind) {
        case Kind::Integer:
            sqlite3_bind_int64(statement.Get(), 2, value.integer);
            break;
        case Kind::Real:
            sqlite3_bind_double(statement.Get(), 2, value.real);
            break;
        case Kind::Text:
            statement.BindText(2, value.text);
            break;
    }
    // Autocommit: the step is the whole transaction, synced to disk before it returns.
    const int code = sqlite3_step(statement.Get());
    if (code != SQLITE_DONE) {
        WarnOnce(code, "write to");
        return false;
    }
    return true;
}

// Gives nothing both for a missing key and for a failed read; only the failure is logged.
std::optional<KeyValueStore::Value> KeyValueStore::Read(std::string_view key) const {
    std::lock_guard lock(mutex_);
    Statement statement(db_, "SELECT value FROM entries WHERE key = ?1");
    if (!statement.Ok()) {
        WarnOnce(statement.Code(), "read");
        return std::nullopt;
    }
    statement.BindText(1, key);
    const int code = sqlite3_step(statement.Get());
    if (code != SQLITE_ROW) {
        // SQLITE_DONE means that no row has this key, which is an ordinary answer and not worth a
        // warning.
        if (code != SQLITE_DONE) WarnOnce(code, "read");
        return std::nullopt;
    }
    Value value;
    switch (sqlite3_column_type(statement.Get(), 0)) {
        case SQLITE_INTEGER:
            value.kind = Kind::Integer;
            value.integer = sqlite3_column_int64(statement.Get(), 0);
            break;
        case SQLITE_FLOAT:
            value.kind = Kind::Real;
            value.real = sqlite3_column_double(statement.Get(), 0);
            break;
        case SQLITE_TEXT: {
            value.kind = Kind::Text;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 0));
            // The length comes from SQLite rather than from the terminator, so a text with a null
            // character inside comes back whole.
            value.text.assign(text != nullptr ? text : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(statement.Get(), 0)));
            break;
        }
        default:
            // Blobs and nulls are never written by the game; a hand-made one reads as absent.
            return std::nullopt;
    }
    return value;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Value stored;
    stored.kind = Kind::Integer;
    stored.integer = value;
    return Write(key, stored);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    Value stored;
    stored.kind = Kind::Real;
    // Each finite float fits a double exactly, so FindFloat returns the same number. SQLite binds
    // a NaN as NULL, which the NOT NULL column refuses, so that write returns false.
    stored.real = static_cast<double>(value);
    return Write(key, stored);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Value stored;
    stored.kind = Kind::Text;
    stored.text.assign(value);
    return Write(key, stored);
}

std::optional<std::int32_t> KeyValueStore::FindInt(std::string_view key) const {
    const std::optional<Value> value = Read(key);
    // Kinds are not converted: a value written by SetFloat is absent here, even 1.0. A stored
    // 3000000000 is beyond the 32-bit range and is absent too, rather than cut down to a different
    // number.
    if (!value || value->kind != Kind::Integer) return std::nullopt;
    // Only a hand edit can put a wider number here; it is not a value the game wrote.
    if (value->integer < std::numeric_limits<std::int32_t>::min() ||
        value->integer > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value->integer);
}

std::optional<float> KeyValueStore::FindFloat(std::string_view key) const {
    const std::optional<Value> value = Read(key);
    if (!value || value->kind != Kind::Real) return std::nullopt;
    return static_cast<float>(value->real);
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) const {
    std::optional<Value> value = Read(key);
    if (!value || value->kind != Kind::Text) return std::nullopt;
    // Moved out of the local Value to spare a copy of the text.
    return std::move(value->text);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    // The default stands in for a missing key, a value of another kind and a failed read alike;
    // FindInt lets a caller see that there was no value.
    return FindInt(key).value_or(defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    return FindFloat(key).value_or(defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<std::string> value = FindString(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

// Looks only for the row, so it can be true where FindInt or FindString finds nothing because the
// value is of another kind.
bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    Statement statement(db_, "SELECT 1 FROM entries WHERE key = ?1");
    if (!statement.Ok()) return false;
    statement.BindText(1, key);
    return sqlite3_step(statement.Get()) == SQLITE_ROW;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    Statement statement(db_, "DELETE FROM entries WHERE key = ?1");
    if (!statement.Ok()) {
        WarnOnce(statement.Code(), "delete from");
        return false;
    }
    statement.BindText(1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE, so true means the key is absent
    // now, not that it existed.
    const int code = sqlite3_step(statement.Get());
    if (code != SQLITE_DONE) {
        WarnOnce(code, "delete from");
        return false;
    }
    return true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    // Keys sort by their bytes, so "Z" comes before "a".
    Statement statement(db_, "SELECT key FROM entries ORDER BY key");
    if (!statement.Ok()) return keys;
    while (sqlite3_step(statement.Get()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 0));
        keys.emplace_back(text != nullptr ? text : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(statement.Get(), 0)));
    }
    return keys;
}

}  // namespace bw
