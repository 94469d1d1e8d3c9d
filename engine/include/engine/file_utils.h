#pragma once
// The engine's file layer: resolves resource names against search paths and aliases, reads
// whole files, knows the writable directory and replaces files atomically.
// Used from the game thread; every member is also safe to call from another thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    // The one file layer of the process, created on first use.
    static FileUtils* getInstance();

    // Appends a directory to the search paths (a trailing '/' is added when missing).
    void addSearchPath(const std::string& dir);
    // Replaces all search paths, in lookup order.
    void setSearchPaths(const std::vector<std::string>& dirs);
    // The search paths in lookup order, each ending in '/'.
    std::vector<std::string> getSearchPaths() const;
    // The directory the search paths start from: $PAWPOP_ROOT, else the source tree.
    static std::string defaultResourceRoot();

    // Registers `path` under the name `name`: a later lookup of `name` resolves `path`.
    void addFilenameAlias(const std::string& name, const std::string& path);

    // Full path of an existing regular file for `name` (alias first, then absolute paths as
    // they are, then each search path in order); empty when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    // True when `name` resolves to an existing regular file.
    bool isFileExist(const std::string& name) const;
    // Whole file as text; empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    // Whole file as bytes; empty when the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // The directory for saved state, ending in '/', created on demand: the directory set by
    // setWritablePath, else $XDG_DATA_HOME/pawpop/, else ~/.local/share/pawpop/.
    std::string getWritablePath();
    // Overrides the writable directory (the --data-dir option); empty returns to the default.
    // A relative directory is taken from the current directory at the call, so the files in
    // it are read and written by one absolute path.
    void setWritablePath(const std::string& dir);
    // True when the writable directory exists (it is created when missing) and a file can be
    // created in it; otherwise false with `why` saying what stops it.
    bool checkWritable(std::string& why);
    // Bumped on every setWritablePath, so that holders of files in it notice a change.
    uint64_t writablePathGeneration() const;

    // Replaces the file at `path` with `bytes` so that, whenever the process dies, the file
    // holds either its old or its new content: writes a temporary file beside it, flushes it
    // to disk, renames it over `path` and flushes the directory. False (logged) on failure.
    bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
    // The same for text.
    bool writeFileAtomically(const std::string& path, const std::string& text);
    // Removes the temporary files a killed writer of `path` left behind (those of processes that
    // are no longer running, and this process's own); the number removed.
    int removeStaleTemporaries(const std::string& path);

    // Back to the start-up state: default search path, no aliases, default writable path.
    void reset();

private:
    FileUtils();
    std::string resolveLocked(const std::string& name) const;
    bool writeAtomically(const std::string& path, const void* data, size_t size);

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::map<std::string, std::string> aliases_;
    std::string writableOverride_;
    std::string writableCreated_;  // the writable directory last made sure to exist
    uint64_t generation_ = 0;
};

} // namespace engine
