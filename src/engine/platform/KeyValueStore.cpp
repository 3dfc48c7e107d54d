/*
 * Serves reads from values_ in memory, and gathers changes in pending_ and clearAll_ until Save
 * replays them inside one transaction. A change goes to both maps at once, and pending_ holds at
 * most one entry per key, so setting a key many times between saves costs one row write. An SQL
 * step that fails goes to Fail, which logs it, rolls back and picks the player's sentence; the
 * gathered changes are cleared only after the commit succeeds.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

namespace Engine {

namespace {

// Extended codes keep the primary code in the low byte: SQLITE_READONLY_DBMOVED is 1032, and 1032
// & 0xff gives 8, which is SQLITE_READONLY.
bool IsStorageFull(int code) { return (code & 0xff) == SQLITE_FULL; }
bool IsReadOnly(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

} // namespace

std::string KeyValueStore::SaveFailureSentence(int code) {
    if (IsStorageFull(code)) return "The game could not save because the device's storage is full.";
    if (IsReadOnly(code)) return "The game could not save because its data folder cannot be written to.";
    return "The game could not save because the device reported a storage error.";
}

KeyValueStore::~KeyValueStore() { Disconnect(); }

void KeyValueStore::Disconnect() {
    // Finalizing null does nothing, so this can follow a half-finished Connect or run twice.
    // values_ and pending_ are left alone.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    writable_ = false;
    // Closing the last connection folds the write-ahead log back into the file.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<std::string> KeyValueStore::GetText(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

std::optional<int64_t> KeyValueStore::GetInt(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    if (auto* number = std::get_if<int64_t>(&found->second)) return *number;
    return std::nullopt;
}

std::string KeyValueStore::GetText(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> text = GetText(key);
    return text ? *text : std::string(fallback);
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t fallback) const { return GetInt(key).value_or(fallback); }

bool KeyValueStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

void KeyValueStore::Set(std::string_view key, Value value) {
    auto found = values_.find(key);
    // An equal value leaves nothing pending, so setting it again causes no write. The comparison
    // covers the kind too: the integer 5 and the text "5" differ.
    if (found != values_.end() && found->second == value) return;
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void KeyValueStore::SetText(std::string_view key, std::string value) { Set(key, std::move(value)); }
void KeyValueStore::SetInt(std::string_view key, int64_t value) { Set(key, value); }

void KeyValueStore::Delete(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    // Replaces a waiting set of the same key, so a set and then a delete send one DELETE, harmless
    // if the row was never saved.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // Changes gathered before this point are moot once the whole table is emptied.
    pending_.clear();
    clearAll_ = true;
}

bool KeyValueStore::Run(const char* sql, int& code) {
    code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    code = sqlite3_extended_errcode(db_);
    return false;
}

SaveResult KeyValueStore::Fail(int code, const char* during) {
    Log::Warning("Saving the profile failed while {}: {} ({})", during, sqlite3_errstr(code), path_.string());
    // Autocommit is off only inside an open transaction, so a failed BEGIN, or an error after
    // which SQLite rolled back by itself, needs no ROLLBACK.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return SaveResult{false, SaveFailureSentence(code)};
}

SaveResult KeyValueStore::Save() {
    if (!HasUnsavedChanges()) return {};
    if (!db_ || !writable_)
        return SaveResult{false, openProblem_.empty() ? SaveFailureSentence(SQLITE_READONLY) : openProblem_};
    int code = SQLITE_OK;
    // IMMEDIATE takes the write lock up front, so a failure shows here and not half way through.
    if (!Run("BEGIN IMMEDIATE", code)) return Fail(code, "starting");
    // Must come before the loop, or it would erase the rows set since DeleteAll.
    if (clearAll_ && !Run("DELETE FROM prefs", code)) return Fail(code, "clearing");
    for (auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert_ : erase_;
        sqlite3_reset(statement);
        // SQLITE_STATIC makes no copy: the bytes stay put because pending_ does not change until
        // after the commit.
        sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) {
            if (auto* number = std::get_if<int64_t>(&*value))
                sqlite3_bind_int64(statement, 2, *number);
            else {
                auto& text = std::get<std::string>(*value);
                sqlite3_bind_text(statement, 2, text.data(), int(text.size()), SQLITE_STATIC);
            }
        }
        code = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) return Fail(sqlite3_extended_errcode(db_), "writing");
    }
    if (!Run("COMMIT", code)) return Fail(code, "committing");
    pending_.clear();
    clearAll_ = false;
    return {};
}

} // namespace Engine
