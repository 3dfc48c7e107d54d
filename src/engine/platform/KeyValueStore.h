#pragma once
// The profile on the device: a flat map from text keys to texts and integers, kept in one SQLite file.
// Reads and writes go to memory; Save writes every change since the last save in one transaction, so a save
// is all or nothing, survives the process being killed at any instant once it has returned, and costs well
// under a millisecond (the table is small and the statements are prepared once).
//
// Opening never fails. A file that cannot be read is set aside under a new name, never overwritten, and a
// fresh store is made; a folder that cannot be written leaves a store that keeps values for this run and
// reports each failed save. Both are told through OpenProblem() so that the game can tell the player.
// Main thread only.

#include "engine/platform/Opened.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

struct SaveResult {
    bool Saved = true;
    std::string Error; ///< one sentence for the player when not saved
    explicit operator bool() const { return Saved; }
};

class KeyValueStore {
public:
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Empty when the store opened as it should; otherwise one sentence for the player.
    const std::string& OpenProblem() const { return openProblem_; }
    /// Where an unreadable file found at opening was kept; empty when there was none.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }

    /// A value read as the other kind reads as missing.
    std::optional<std::string> GetText(std::string_view key) const;
    std::optional<int64_t> GetInt(std::string_view key) const;
    std::string GetText(std::string_view key, std::string_view fallback) const;
    int64_t GetInt(std::string_view key, int64_t fallback) const;
    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // Changes are seen by reads at once and reach the device at the next Save.
    void SetText(std::string_view key, std::string value);
    void SetInt(std::string_view key, int64_t value);
    void Delete(std::string_view key);
    void DeleteAll();

    /// Writes every change since the last successful save; when it fails, nothing of it is written, what was
    /// saved before stays, and the changes wait for the next save.
    SaveResult Save();
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

private:
    using Value = std::variant<int64_t, std::string>;

    KeyValueStore() = default;
    void Set(std::string_view key, Value value);
    bool Connect(const std::string& uri, bool readOnly, int& code);
    bool Load(int& code);
    void Disconnect();
    void SetAsideAndStartAfresh();
    SaveResult Fail(int code, const char* during);
    bool Run(const char* sql, int& code);
    static std::string SaveFailureSentence(int code);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool writable_ = false;
    std::string openProblem_;
    std::filesystem::path setAside_;

    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_; ///< nullopt: deleted
    bool clearAll_ = false;
};

} // namespace Engine
