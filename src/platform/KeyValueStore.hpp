#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bw {

// The game's persistent key-value store: integers, floats and strings by key, one SQLite database
// in the data folder. Every write is one committed transaction (WAL journal, synchronous=FULL)
// before the call returns, so a crash, a kill or a power cut leaves the old value or the new one,
// never a torn one. A key holds one value of one kind; reading it as another kind gives the
// default, as reading a missing key does.
//
// The open store holds an exclusive lock on the folder: a second game process on the same folder
// waits briefly and then gets FolderInUse instead of writing over the first one's progress. A file
// that is not a usable database is renamed aside (its name plus the date) with one warning, and a
// new database is started in its place; nothing is deleted.
//
// In-memory stores (for tests and tools) behave the same, without a file or a lock.
// Thread-safe; every call is short.
class KeyValueStore {
public:
    static constexpr std::string_view kFileName = "progress.sqlite3";
    static constexpr std::string_view kLockFileName = "progress.lock";

    // Another live process holds the folder.
    class FolderInUse : public std::runtime_error {
    public:
        FolderInUse(std::filesystem::path folder, const std::string& message)
            : std::runtime_error(message), folder_(std::move(folder)) {}
        const std::filesystem::path& Folder() const { return folder_; }

    private:
        std::filesystem::path folder_;
    };

    // The store cannot be opened or written at all (folder not writable, disk full at start-up).
    class OpenFailed : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct OpenOptions {
        // How long to wait for another process to let go of the folder before FolderInUse.
        std::chrono::milliseconds inUseWait{1500};
    };

    // The store of `folder` (created when missing), database file kFileName inside it.
    // Throws FolderInUse or OpenFailed.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder, OpenOptions options);
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder) {
        return Open(folder, OpenOptions{});
    }
    // An empty store that lives as long as the object.
    static std::unique_ptr<KeyValueStore> InMemory();

    // The store the game uses: the one set with SetDefault, else opened on first use in
    // DataFolder::Path(). Throws as Open does (and then tries again on the next call).
    static KeyValueStore& Default();
    // Replaces the default store (tests, tools, a changed data folder); null closes it so that the
    // next Default() opens the data folder's store again.
    static void SetDefault(std::unique_ptr<KeyValueStore> store);
    // Whether a default store is open now (without opening one).
    static bool HasDefault();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Writes return false (after one logged warning per kind of failure) when the value could
    // not be committed; the stored value is then the one before the call.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // The same reads, without a default: nothing when the key is missing or holds another kind.
    std::optional<std::int32_t> FindInt(std::string_view key) const;
    std::optional<float> FindFloat(std::string_view key) const;
    std::optional<std::string> FindString(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    // Returns false only when the deletion could not be committed (a missing key is not a failure).
    bool DeleteKey(std::string_view key);
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    // The database file; empty for an in-memory store.
    const std::filesystem::path& File() const { return file_; }

private:
    enum class Kind { Integer, Real, Text };
    struct Value;

    KeyValueStore(sqlite3* db, std::filesystem::path file, int lockFd);

    bool Write(std::string_view key, const Value& value);
    std::optional<Value> Read(std::string_view key) const;
    void WarnOnce(int code, std::string_view what) const;

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    int lockFd_ = -1;
    mutable std::vector<int> warned_;
};

}  // namespace bw
