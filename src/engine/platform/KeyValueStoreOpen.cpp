// Opening the profile: connecting, reading it into memory, and what happens when the file is damaged or
// its folder cannot be written.

#include "engine/platform/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

namespace Engine {

namespace {

// WAL with NORMAL syncing: a commit is one append to the log and no flush to the disk, so a save is cheap;
// it is on the device once the commit returns, whatever happens to the process. A power cut may take the
// last saves back, but never leaves the file half written.
constexpr const char* Setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);";

bool IsDamage(int code) {
    int primary = code & 0xff;
    // ERROR is what reading a table of the wrong shape gives: the file is not a profile we can use.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR || primary == SQLITE_FORMAT;
}

// SQLite reads paths as URIs once asked to, so the characters that mean something in a URI are escaped.
std::string FileUri(const std::filesystem::path& path, const char* query) {
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + query;
}

std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file.string() + ".damaged-" + stamp;
    std::filesystem::path name = base;
    for (int n = 2; std::filesystem::exists(name); ++n) name = base.string() + "-" + std::to_string(n);
    return name;
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore);
    store->path_ = file;
    int code = SQLITE_OK;
    if (store->Connect(FileUri(file, ""), false, code) && store->Load(code)) return store;
    store->Disconnect();

    if (IsDamage(code)) {
        Log::Warning("The profile {} cannot be read ({}); it is set aside", file.string(), sqlite3_errstr(code));
        store->SetAsideAndStartAfresh();
        return store;
    }
    // Not damaged but not writable: keep what the file holds for this run, and touch nothing on the device.
    Log::Warning("The profile {} cannot be written ({})", file.string(), sqlite3_errstr(code));
    store->openProblem_ = SaveFailureSentence(code) + " Changes will be lost when it closes.";
    int readCode = SQLITE_OK;
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        if (store->Connect(FileUri(file, query), true, readCode) && store->Load(readCode)) break;
        store->Disconnect();
        store->values_.clear();
    }
    return store;
}

bool KeyValueStore::Connect(const std::string& uri, bool readOnly, int& code) {
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    code = sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        code = db_ ? sqlite3_extended_errcode(db_) : code;
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // A file that opened read-only although asked for writing reports itself here, before any save.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        code = SQLITE_READONLY;
        return false;
    }
    if (!readOnly && !Run(Setup, code)) return false;
    writable_ = !readOnly;
    if (!writable_) return true;
    code = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                              SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_,
                                  nullptr);
    return code == SQLITE_OK;
}

bool KeyValueStore::Load(int& code) {
    sqlite3_stmt* check = nullptr;
    // quick_check reads every page, so damage anywhere shows now and not at some later save.
    code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK) return code = sqlite3_extended_errcode(db_), false;
    code = sqlite3_step(check);
    bool healthy =
        code == SQLITE_ROW && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (code != SQLITE_ROW) code = sqlite3_extended_errcode(db_);
    sqlite3_finalize(check);
    if (!healthy) {
        if (code == SQLITE_ROW) code = SQLITE_CORRUPT;
        return false;
    }

    sqlite3_stmt* select = nullptr;
    code = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (code != SQLITE_OK) return code = sqlite3_extended_errcode(db_), false;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        size_t(sqlite3_column_bytes(select, 0)));
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER)
            values_.emplace(std::move(key), int64_t(sqlite3_column_int64(select, 1)));
        else if (sqlite3_column_type(select, 1) != SQLITE_NULL) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            values_.emplace(std::move(key), std::string(text, size_t(sqlite3_column_bytes(select, 1))));
        }
    }
    if (code != SQLITE_DONE) code = sqlite3_extended_errcode(db_);
    sqlite3_finalize(select);
    return code == SQLITE_DONE;
}

void KeyValueStore::SetAsideAndStartAfresh() {
    values_.clear();
    std::filesystem::path kept = FreeDamagedName(path_);
    std::error_code error;
    std::filesystem::rename(path_, kept, error);
    if (error) {
        Log::Warning("The damaged profile cannot be set aside: {}", error.message());
        openProblem_ = "The saved game could not be read, and there is no room to keep a new one beside it.";
        writable_ = false;
        return;
    }
    // The log and index beside a damaged file belong to it; left behind they would be read into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path_.string() + suffix;
        if (std::filesystem::exists(side, error)) std::filesystem::rename(side, kept.string() + suffix, error);
    }
    setAside_ = kept;
    openProblem_ = fmt::format("The saved game could not be read, so a new one was started; the old one is kept as {}.",
                               kept.filename().string());
    int code = SQLITE_OK;
    if (Connect(FileUri(path_, ""), false, code) && Load(code)) return;
    Disconnect();
    Log::Warning("A fresh profile cannot be made at {}: {}", path_.string(), sqlite3_errstr(code));
    openProblem_ += " " + SaveFailureSentence(code);
}

} // namespace Engine
