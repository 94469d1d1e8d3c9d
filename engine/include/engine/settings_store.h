#pragma once
// The key-value settings store: ints and bools by text key, kept in an SQLite file
// "settings.db" in the writable directory. Every write is its own committed transaction
// before the setter returns, so an acknowledged value survives the process being killed.
// A file that is damaged or cannot be written is set aside (renamed, logged) and a fresh store
// is started with whatever of its values could still be read. Game thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    // One stored value: an int or a bool (bools are kept as 0 and 1).
    struct Entry {
        bool isBool = false;  // written by setBoolForKey
        int value = 0;        // the int (clamped to the int range), or 0/1 for a bool
        int64_t wide = 0;     // the value as stored, 64 bits
    };

    // One change of a batch written in a single transaction.
    struct Change {
        std::string key;
        int64_t value = 0;
        bool isBool = false;
        bool erase = false;   // remove the key instead of storing a value
    };

    // The one store of the process, created on first use (it opens lazily).
    static SettingsStore* getInstance();

    // The int stored under `key`, or `defaultValue` when the key is absent.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // Stores an int under `key`; committed when the call returns.
    void setIntegerForKey(const std::string& key, int value);
    // The same for 64-bit values (times); an int stored earlier reads as it is.
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    void setInteger64ForKey(const std::string& key, int64_t value);
    // Applies every change in one transaction: after a kill either all of them are stored or none.
    bool writeBatch(const std::vector<Change>& changes);
    // Starts a transaction: the writes made until commitTransaction() are stored together or not
    // at all (a process killed in between stores none of them). Transactions do not nest; false
    // when one is open already or none could be started.
    bool beginTransaction();
    // Stores the writes made since beginTransaction(); false (logged) when they could not be
    // stored together.
    bool commitTransaction();
    bool inTransaction() const { return inTransaction_; }
    // Removes `key`; committed when the call returns.
    bool removeKey(const std::string& key);
    // The bool stored under `key` (an int reads as value != 0), or `defaultValue`.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    // Stores a bool under `key`; committed when the call returns.
    void setBoolForKey(const std::string& key, bool value);
    // True when some value is stored under `key`.
    bool hasKey(const std::string& key);
    // Every stored key with its value, in key order (for state dumps).
    std::map<std::string, Entry> allEntries();

    // Opens (or creates) the store in `dir`, closing any open one; the store then stays in
    // that directory until close(). Without an explicit open, the first access opens the
    // store in the file layer's writable directory and follows that directory when it
    // changes. False when only an in-memory store could be opened (logged).
    bool open(const std::string& dir);
    // Closes the store; the next access opens it again in the writable directory.
    void close();
    // Path of the open database file; empty when closed or in memory.
    const std::string& path() const { return path_; }
    // True while values are only kept in memory (no file could be opened for writing).
    bool inMemoryOnly() const { return db_ && path_.empty(); }

    // Name of the database file inside its directory.
    static constexpr const char* kFileName = "settings.db";

    ~SettingsStore();

private:
    SettingsStore() = default;
    void ensureOpen();
    bool openFile(const std::string& dir);
    bool setAside(const std::string& file, const std::string& why, size_t kept);
    void closeHandles();
    bool prepareStatements(std::string& error);
    bool write(const std::string& key, bool isBool, int64_t value);
    bool lookup(const std::string& key, Entry& out);
    void recoverIfDamaged(int rc);
    bool applyChanges(const std::vector<Change>& changes, int& rc);
    void openInMemory(const std::map<std::string, Entry>& keep);

    sqlite3_stmt* del_ = nullptr;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    std::string dir_;
    std::string path_;
    bool pinned_ = false;        // opened explicitly by open(dir)
    bool inTransaction_ = false; // between beginTransaction() and commitTransaction()
    uint64_t generation_ = 0;    // writable-path generation the store follows
};

} // namespace engine
