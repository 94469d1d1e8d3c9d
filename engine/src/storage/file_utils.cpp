/*
 * Finds and reads resource files, and replaces saved files in one step so that a reader meets
 * either the old content or the new. A name goes through the aliases and then the search paths in
 * order, while the writable directory is created when it is asked for. One mutex guards these
 * settings, and generation_ rises on reset and setWritablePath so that callers can notice a
 * possible change of directory. Writes go through a temporary file beside the target, whose name
 * pattern removeStaleTemporaries relies on to find leftovers.
 */
#include "engine/file_utils.h"

#include "engine/log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PAWPOP_SOURCE_ROOT
// Used when PAWPOP_ROOT is unset or empty; "." makes the current directory the resource root.
#define PAWPOP_SOURCE_ROOT "."
#endif

namespace engine {
namespace {

// An empty string becomes "/", the file system root, so setWritablePath tests for empty before
// calling this.
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

// stat follows symbolic links, so a link to a regular file passes, while a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p: creates every missing component of `dir`; true when it exists afterwards.
bool makeDirs(const std::string& dir) {
    std::string partial;
    for (size_t i = 0; i < dir.size(); ++i) {
        partial.push_back(dir[i]);
        // For "/a/b/" this calls mkdir on "/a/" and then "/a/b/"; the test on i skips the leading
        // slash. The last character also triggers it, so a path without a closing slash is
        // completed.
        if ((dir[i] == '/' && i > 0) || i + 1 == dir.size()) {
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st {};
    // mkdir reports EEXIST for a plain file of that name too, so the result has to be checked as a
    // directory.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string defaultWritablePath() {
    // XDG base directories: a relative $XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "pawpop/";
    return withSlash(homeDirectory()) + ".local/share/pawpop/";
}

// Appends to out and may leave part of the file there when reading fails, so the caller must
// discard it on false.
bool readWhole(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeAll(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked: if 4 of 10 are accepted, the next round starts 4
        // bytes on with 6 left. An interrupted call is simply repeated.
        ssize_t w = ::write(fd, p, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = {withSlash(defaultResourceRoot())};
    aliases_.clear();
    writableOverride_.clear();
    writableCreated_.clear();
    ++generation_;
}

std::string FileUtils::defaultResourceRoot() {
    const char* env = std::getenv("PAWPOP_ROOT");
    if (env && *env) return env;
    return PAWPOP_SOURCE_ROOT;
}

void FileUtils::addSearchPath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.push_back(withSlash(dir));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& d : dirs) searchPaths_.push_back(withSlash(d));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::addFilenameAlias(const std::string& name, const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    aliases_[name] = path;
}

// The caller must hold mutex_, which is not recursive, so the public locking methods cannot be
// called from here. An alias is followed once, not through a chain. With search paths "x/" and
// "y/", x/a.png wins over y/a.png; an absolute target skips the search paths.
std::string FileUtils::resolveLocked(const std::string& name) const {
    if (name.empty()) return {};
    std::string target = name;
    if (auto it = aliases_.find(name); it != aliases_.end()) target = it->second;
    if (target[0] == '/') return isRegularFile(target) ? target : std::string();
    for (const auto& dir : searchPaths_) {
        std::string full = dir + target;
        if (isRegularFile(full)) return full;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolveLocked(name);
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::string out;
    // A missing file, a failed read and an empty file all give an empty string; isFileExist can
    // tell the first case apart.
    if (path.empty() || !readWhole(path, out)) return {};
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text = getStringFromFile(name);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string dir = writableOverride_.empty() ? defaultWritablePath() : writableOverride_;
    // Remembering the last directory created saves the system calls on later requests. A failure
    // is not remembered, so the next call tries again; the path is returned either way.
    if (dir != writableCreated_) {
        if (makeDirs(dir))
            writableCreated_ = dir;
        else
            log("FileUtils: cannot create the writable directory %s: %s", dir.c_str(), std::strerror(errno));
    }
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::string absolute = dir;
    if (!absolute.empty() && absolute[0] != '/') {
        // Reads would otherwise go through the search paths and writes through the current
        // directory: two different files for one name.
        char cwd[4096];
        // From /srv/game, "saves" becomes /srv/game/saves/ and "." becomes /srv/game/. If getcwd
        // fails, the path stays relative.
        if (::getcwd(cwd, sizeof cwd)) absolute = withSlash(cwd) + (absolute == "." ? "" : absolute);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty argument removes the override, and getWritablePath goes back to the default
    // directory.
    writableOverride_ = absolute.empty() ? std::string() : withSlash(absolute);
    ++generation_;
}

bool FileUtils::checkWritable(std::string& why) {
    std::string dir = getWritablePath();
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "the folder " + dir + " cannot be created";
        return false;
    }
    // Only creating a file shows whether writing works, as the directory may exist on a read-only
    // file system or deny access. The process id keeps two running copies from using the same
    // probe.
    std::string probe = dir + ".write-check-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "nothing can be written in " + dir + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

int FileUtils::removeStaleTemporaries(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // For "/d/save.json" the directory is "/d/" and the prefix "save.json.tmp-", so
    // "save.json.tmp-4321" is read as left by process 4321.
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // The limit of nine digits keeps the number within a 32-bit int, so neither stol nor the
        // cast can overflow.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        // Signal 0 sends nothing and only asks whether the process exists; any error but ESRCH,
        // such as EPERM, counts as alive. Files with this process's own id are removed as well, so
        // this must not overlap a write to the same path here.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // A live writer of another process still owns its file.
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        // "." stands for a path without a slash and has no closing slash itself, so it is dropped
        // and the bare name is used.
        const std::string full = (dir == "." ? std::string() : dir) + name;
        if (::unlink(full.c_str()) == 0) {
            ++removed;
            log("FileUtils: removed %s, left by a writer that was stopped", full.c_str());
        }
    }
    ::closedir(d);
    return removed;
}

uint64_t FileUtils::writablePathGeneration() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeAtomically(path, bytes.data(), bytes.size());
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& text) {
    return writeAtomically(path, text.data(), text.size());
}

bool FileUtils::writeAtomically(const std::string& path, const void* data, size_t size) {
    // The temporary name carries the process id, so two processes never share one.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete content.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno before the message is logged.
    int err = errno;
    // close stands first in the expression so that the descriptor is closed even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log("FileUtils: cannot write %s: %s", tmp.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    // The temporary file is in the target's own directory, hence normally on the same file system,
    // which rename needs in order to replace the target in one step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    if (dir.empty()) dir = ".";
    // A failure to open or sync the directory does not change the result, since the new content is
    // already in place under its final name.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace engine
