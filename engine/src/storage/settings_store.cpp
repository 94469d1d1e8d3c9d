/*
 * Keeps named integer and boolean settings in one SQLite table and carries on when the file is
 * damaged or cannot be written. Lookups and writes first make sure a store is open, then run
 * prepared statements tied to a single connection. On a serious error they move the file away,
 * open a fresh one holding the rows that could be rescued, and repeat the operation once. When no
 * file can be opened for writing, the same table lives in memory instead. Closing the connection
 * also drops its statements and a pending transaction.
 */
#include "engine/settings_store.h"

#include "engine/file_utils.h"
#include "engine/log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace engine {
namespace {

// Outcome of one attempt in openFile. Damaged and Unwritable lead to the file being set aside and
// a second attempt; Failed leaves the file in place and goes on to the memory store.
enum class OpenResult { Ok, Damaged, Unwritable, Failed };

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The low byte of a SQLite result is its primary code, so extended results match too:
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11, which is SQLITE_CORRUPT.
bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file that opens but cannot take a write: read-only, a format this SQLite does not write, a
// failing disk. A store locked by another process is not one of them: it is left alone.
bool isUnwritableCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
           primary == SQLITE_ERROR || primary == SQLITE_PERM || primary == SQLITE_FULL ||
           primary == SQLITE_AUTH || primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, is_bool INTEGER NOT NULL, value INTEGER NOT NULL)";

// Saturates instead of wrapping: 3000000000 becomes 2147483647, not -1294967296.
int clampToInt(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

// Whatever rows a store file still gives, read without writing anything; empty when none.
std::map<std::string, SettingsStore::Entry> salvageRows(const std::string& file) {
    std::map<std::string, SettingsStore::Entry> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, is_bool, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
            // Any result other than a row ends the loop, an error included, so the rows read
            // before a damaged spot are still returned.
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* k = sqlite3_column_text(st, 0);
                if (!k) continue;
                SettingsStore::Entry e;
                e.isBool = sqlite3_column_int(st, 1) != 0;
                e.wide = sqlite3_column_int64(st, 2);
                e.value = clampToInt(e.wide);
                rows[reinterpret_cast<const char*>(k)] = e;
            }
        }
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when opening fails, so the close stands outside the
    // condition.
    sqlite3_close_v2(db);
    return rows;
}

// Runs one statement that may return rows; `firstText` receives column 0 of the first row.
int runPragma(sqlite3* db, const char* sql, std::string* firstText) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Steps on to the end after the first row is taken, because the statement has finished its
    // work only when it stops returning rows.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstText) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            *firstText = t ? reinterpret_cast<const char*>(t) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// UTC to the second: 15 characters and a terminator, which fit the 32-byte buffer. Two calls
// within one second give the same text, so setAside adds a counter.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

SettingsStore::~SettingsStore() { closeHandles(); }

// Statements go first, because sqlite3_close_v2 keeps a connection alive until its last statement
// is finalized. The pointers are nulled, so a second call finds nothing to release. An empty path_
// marks a store with no file behind it; dir_ and pinned_ stay as they were.
void SettingsStore::closeHandles() {
    for (sqlite3_stmt** st : {&get_, &set_, &all_, &del_}) {
        if (*st) sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);  // an open transaction goes with the handle, stored nowhere
    db_ = nullptr;
    path_.clear();
    inTransaction_ = false;
}

// A directory chosen here is pinned: a change of the writable path does not move the store until
// close(). "data" becomes "data/", while an empty directory stays empty and leaves a relative file
// name. False means the settings are held in memory only.
bool SettingsStore::open(const std::string& dir) {
    pinned_ = true;
    return openFile(dir.empty() || dir.back() == '/' ? dir : dir + "/");
}

void SettingsStore::close() {
    closeHandles();
    pinned_ = false;
    dir_.clear();
}

void SettingsStore::ensureOpen() {
    FileUtils* fu = FileUtils::getInstance();
    // Reopens only when nothing is open, or when an unpinned store finds that the writable path
    // has changed. The memory store counts as open, so a failed open is not repeated on every
    // access.
    if (db_ && (pinned_ || generation_ == fu->writablePathGeneration())) return;
    generation_ = fu->writablePathGeneration();
    pinned_ = false;
    openFile(fu->getWritablePath());
}

// Compiles the four statements once per connection. The message is read here because openFile
// closes the connection straight after a failure, which also finalizes the statements that did
// compile.
bool SettingsStore::prepareStatements(std::string& error) {
    const char* sqlGet = "SELECT is_bool, value FROM settings WHERE key = ?1";
    const char* sqlSet =
        "INSERT INTO settings(key, is_bool, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET is_bool = excluded.is_bool, value = excluded.value";
    const char* sqlAll = "SELECT key, is_bool, value FROM settings ORDER BY key";
    const char* sqlDel = "DELETE FROM settings WHERE key = ?1";
    if (sqlite3_prepare_v3(db_, sqlGet, -1, SQLITE_PREPARE_PERSISTENT, &get_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, sqlDel, -1, SQLITE_PREPARE_PERSISTENT, &del_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, sqlSet, -1, SQLITE_PREPARE_PERSISTENT, &set_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, sqlAll, -1, SQLITE_PREPARE_PERSISTENT, &all_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool SettingsStore::openFile(const std::string& dir) {
    closeHandles();
    dir_ = dir;
    const std::string file = dir + kFileName;

    // The message belongs to the connection, so it is copied before closeHandles. `otherwise`
    // applies only to codes that are neither damage nor unwritable.
    auto fail = [&](std::string& error, int rc, OpenResult otherwise) {
        if (db_) error = sqlite3_errmsg(db_);
        else error = sqlite3_errstr(rc);
        closeHandles();
        if (isDamageCode(rc)) return OpenResult::Damaged;
        if (isUnwritableCode(rc)) return OpenResult::Unwritable;
        return otherwise;
    };
    auto attempt = [&](std::string& error) -> OpenResult {
        int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(error, rc, OpenResult::Failed);
        sqlite3_busy_timeout(db_, 2000);
        std::string check;
        // WAL with synchronous=NORMAL: a committed transaction survives the process being
        // killed at any moment; only a power loss may drop the last commits.
        if ((rc = runPragma(db_, "PRAGMA journal_mode=WAL", nullptr)) != SQLITE_OK ||
            (rc = runPragma(db_, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK ||
            (rc = runPragma(db_, "PRAGMA integrity_check(1)", &check)) != SQLITE_OK)
            return fail(error, rc, OpenResult::Failed);
        if (check != "ok") {
            error = "integrity check: " + check;
            closeHandles();
            return OpenResult::Damaged;
        }
        if ((rc = runPragma(db_, kCreateTable, nullptr)) != SQLITE_OK) return fail(error, rc, OpenResult::Failed);
        if (!prepareStatements(error)) {
            // A table of that name with other columns: not a store this engine wrote.
            closeHandles();
            return OpenResult::Damaged;
        }
        // A store that opens but refuses a write (read-only file, a format this SQLite only
        // reads) would silently never save again: try one write and take it back.
        if ((rc = runPragma(db_, "BEGIN IMMEDIATE", nullptr)) != SQLITE_OK ||
            (rc = runPragma(db_, "INSERT OR REPLACE INTO settings(key, is_bool, value) VALUES('', 0, 0)", nullptr)) !=
                SQLITE_OK) {
            // Taken now, because the ROLLBACK replaces the connection's message and fail then
            // copies that later one.
            std::string why = sqlite3_errmsg(db_);
            runPragma(db_, "ROLLBACK", nullptr);
            OpenResult r = fail(error, rc, OpenResult::Unwritable);
            error = why;
            return r == OpenResult::Failed ? OpenResult::Unwritable : r;
        }
        runPragma(db_, "ROLLBACK", nullptr);
        return OpenResult::Ok;
    };

    std::string error;
    OpenResult r = attempt(error);
    std::map<std::string, Entry> saved;
    // attempt has closed its handles by now. The rows are read before the rename, while the file
    // still has its name; the second attempt then creates a new file in its place.
    if ((r == OpenResult::Damaged || r == OpenResult::Unwritable) && fileExists(file)) {
        saved = salvageRows(file);
        if (setAside(file, error, saved.size())) r = attempt(error);
    }
    if (r == OpenResult::Ok) {
        path_ = file;
        if (!saved.empty()) {
            std::vector<Change> back;
            for (const auto& [k, e] : saved) back.push_back(Change{k, e.wide, e.isBool, false});
            int rc = SQLITE_OK;
            if (!applyChanges(back, rc))
                log("SettingsStore: the values read from the old store could not be written: %s", sqlite3_errstr(rc));
        }
        return true;
    }
    log("SettingsStore: cannot open %s for writing (%s); settings are kept in memory only and will not be saved",
        file.c_str(), error.c_str());
    // After Failed nothing has been read yet, so the rows are fetched now and the memory store
    // starts with the saved values where they are readable.
    if (saved.empty() && fileExists(file)) saved = salvageRows(file);
    openInMemory(saved);
    return false;
}

// Builds the same table and statements as a file store, so the other methods need no special case.
// path_ stays empty, which makes recoverIfDamaged return at once: there is no file to move.
void SettingsStore::openInMemory(const std::map<std::string, Entry>& keep) {
    closeHandles();
    std::string error;
    sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    runPragma(db_, kCreateTable, nullptr);
    prepareStatements(error);
    std::vector<Change> back;
    for (const auto& [k, e] : keep) back.push_back(Change{k, e.wide, e.isBool, false});
    int rc = SQLITE_OK;
    applyChanges(back, rc);
    path_.clear();
}

// Both callers close the connection first, so the store does not go on writing to the renamed
// file. If the stamped name is taken, "-1", "-2" and so on are tried, which keeps earlier
// set-aside files from being overwritten.
bool SettingsStore::setAside(const std::string& file, const std::string& why, size_t kept) {
    std::string base = file + ".broken-" + utcStamp();
    std::string aside = base;
    for (int n = 1; fileExists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        notice("SettingsStore: settings file %s (%s) could not be set aside: %s", file.c_str(), why.c_str(),
            std::strerror(errno));
        return false;
    }
    // The journal files belong to the old database: a fresh file must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The journals get the new database name plus their suffix, the names SQLite looks for, so
        // the set-aside file can still be opened together with its last commits.
        std::string from = file + suffix;
        if (fileExists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
    }
    notice("SettingsStore: damaged or unwritable settings file %s (%s) set aside as %s; starting a fresh store "
        "with the %zu values that could still be read",
        file.c_str(), why.c_str(), aside.c_str(), kept);
    return true;
}

void SettingsStore::recoverIfDamaged(int rc) {
    if ((!isDamageCode(rc) && !isUnwritableCode(rc)) || path_.empty()) return;
    // Copies, because closeHandles clears path_ and openFile assigns dir_.
    const std::string file = path_;
    const std::string dir = dir_;
    closeHandles();
    // A file that failed a write is set aside even when its integrity check passes (the damage may
    // sit where the check does not look); the fresh store starts with what the old one still gives.
    std::map<std::string, Entry> saved = salvageRows(file);
    // A failed rename does not stop the recovery: openFile tries the file again and falls back to
    // memory if it still cannot be used.
    setAside(file, sqlite3_errstr(rc), saved.size());
    if (!openFile(dir) || saved.empty()) return;
    std::vector<Change> back;
    for (const auto& [k, e] : saved) back.push_back(Change{k, e.wide, e.isBool, false});
    int restoreRc = SQLITE_OK;
    if (!applyChanges(back, restoreRc))
        log("SettingsStore: the values read from the old store could not be written: %s", sqlite3_errstr(restoreRc));
}

// With a transaction of its own, either the whole list is stored or none of it. An empty list
// succeeds.
bool SettingsStore::applyChanges(const std::vector<Change>& changes, int& rc) {
    if (!set_ || !del_) {
        rc = SQLITE_MISUSE;
        return false;
    }
    // Inside an open transaction the changes simply join it.
    const bool own = !inTransaction_;
    if (own && (rc = runPragma(db_, "BEGIN IMMEDIATE", nullptr)) != SQLITE_OK) return false;
    for (const Change& c : changes) {
        sqlite3_stmt* st = c.erase ? del_ : set_;
        sqlite3_bind_text(st, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
        if (!c.erase) {
            sqlite3_bind_int(st, 2, c.isBool ? 1 : 0);
            sqlite3_bind_int64(st, 3, c.value);
        }
        rc = sqlite3_step(st);
        // A stepped statement must be reset before it can be bound again. rc keeps the result of
        // the step, which the checks below need.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) {
            if (own) runPragma(db_, "ROLLBACK", nullptr);
            return false;
        }
    }
    if (!own) return true;
    if ((rc = runPragma(db_, "COMMIT", nullptr)) != SQLITE_OK) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then be
        // refused.
        runPragma(db_, "ROLLBACK", nullptr);
        return false;
    }
    return true;
}

// When the first pass fails on a broken file, recoverIfDamaged replaces the connection and the
// second pass writes the same changes to the new store. A transaction that was open ended with the
// old connection, so the retry runs in its own.
bool SettingsStore::writeBatch(const std::vector<Change>& changes) {
    ensureOpen();
    for (int tries = 0; tries < 2; ++tries) {
        int rc = SQLITE_OK;
        if (applyChanges(changes, rc)) return true;
        log("SettingsStore: cannot store %zu values: %s", changes.size(), sqlite3_errstr(rc));
        if (!isDamageCode(rc) && !isUnwritableCode(rc)) return false;
        recoverIfDamaged(rc);
    }
    return false;
}

// Transactions do not nest: a second begin returns false and leaves the first one open. BEGIN
// IMMEDIATE takes the write lock now, so a conflict shows here and not at the first write.
bool SettingsStore::beginTransaction() {
    ensureOpen();
    if (inTransaction_ || !db_) return false;
    int rc = runPragma(db_, "BEGIN IMMEDIATE", nullptr);
    if (rc != SQLITE_OK) {
        log("SettingsStore: cannot start a transaction: %s", sqlite3_errstr(rc));
        return false;
    }
    inTransaction_ = true;
    return true;
}

bool SettingsStore::commitTransaction() {
    if (!inTransaction_) {
        // The store was set aside and opened afresh in the middle: what came after went in alone.
        log("SettingsStore: a transaction was broken off; its later values were stored one by one");
        return false;
    }
    // Cleared before the COMMIT, so the store counts as outside a transaction whether the COMMIT
    // works or is rolled back.
    inTransaction_ = false;
    int rc = runPragma(db_, "COMMIT", nullptr);
    if (rc == SQLITE_OK) return true;
    log("SettingsStore: cannot store a transaction: %s", sqlite3_errstr(rc));
    runPragma(db_, "ROLLBACK", nullptr);
    return false;
}

// Removing an absent key counts as success, since a DELETE that matches nothing also ends with
// SQLITE_DONE.
bool SettingsStore::removeKey(const std::string& key) { return writeBatch({Change{key, 0, false, true}}); }

// A single statement commits by itself outside a transaction, so no BEGIN is needed. The setters
// drop the result, which leaves the log line as the sign of a failure.
bool SettingsStore::write(const std::string& key, bool isBool, int64_t value) {
    ensureOpen();
    for (int tries = 0; tries < 2; ++tries) {
        // Checked on each pass, because recovery replaces the statements.
        if (!set_) return false;
        sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(set_, 2, isBool ? 1 : 0);
        sqlite3_bind_int64(set_, 3, value);
        int rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        sqlite3_clear_bindings(set_);
        if (rc == SQLITE_DONE) return true;
        log("SettingsStore: cannot store %s: %s", key.c_str(), sqlite3_errstr(rc));
        if (!isDamageCode(rc) && !isUnwritableCode(rc)) return false;
        recoverIfDamaged(rc);
    }
    return false;
}

// A missing key and a failed read both return false with `out` untouched, so the getters give
// their default and hasKey says no.
bool SettingsStore::lookup(const std::string& key, Entry& out) {
    ensureOpen();
    for (int tries = 0; tries < 2; ++tries) {
        if (!get_) return false;
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(get_);
        bool found = rc == SQLITE_ROW;
        // The columns are read before the reset, which ends the row. One step is enough, as the
        // key is the primary key.
        if (found) {
            out.isBool = sqlite3_column_int(get_, 0) != 0;
            out.wide = sqlite3_column_int64(get_, 1);
            out.value = clampToInt(out.wide);
        }
        sqlite3_reset(get_);
        sqlite3_clear_bindings(get_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return found;
        log("SettingsStore: cannot read %s: %s", key.c_str(), sqlite3_errstr(rc));
        // Only damage starts a recovery here, unlike in the writes: a file that merely refuses
        // writes can still be read.
        if (!isDamageCode(rc)) return false;
        recoverIfDamaged(rc);
    }
    return false;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    Entry e;
    return lookup(key, e) ? e.value : defaultValue;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) { write(key, false, value); }

int64_t SettingsStore::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    Entry e;
    return lookup(key, e) ? e.wide : defaultValue;
}

void SettingsStore::setInteger64ForKey(const std::string& key, int64_t value) { write(key, false, value); }

// Any nonzero integer reads as true, whichever setter stored it. Clamping keeps that right for
// wide values: 4294967296 becomes 2147483647, where cutting off the upper bits would give 0.
bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    Entry e;
    return lookup(key, e) ? e.value != 0 : defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { write(key, true, value ? 1 : 0); }

bool SettingsStore::hasKey(const std::string& key) {
    Entry e;
    return lookup(key, e);
}

std::map<std::string, SettingsStore::Entry> SettingsStore::allEntries() {
    ensureOpen();
    std::map<std::string, Entry> out;
    if (!all_) return out;
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(all_, 0);
        Entry e;
        e.isBool = sqlite3_column_int(all_, 1) != 0;
        e.wide = sqlite3_column_int64(all_, 2);
        e.value = clampToInt(e.wide);
        out[k ? reinterpret_cast<const char*>(k) : ""] = e;
    }
    // Ends the read so the statement can run again. After an error the rows listed so far are
    // still returned, and no recovery is tried.
    sqlite3_reset(all_);
    if (rc != SQLITE_DONE) log("SettingsStore: cannot list the settings: %s", sqlite3_errstr(rc));
    return out;
}

} // namespace engine
