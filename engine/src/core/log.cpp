/*
 * Formats printf-style messages into lines that are kept in memory and, depending on the settings,
 * echoed to stderr and written to a file. Both log and notice pass through formatLine and then
 * record; notice reaches stderr even with the echo off. With the echo off, withQuietStderr also
 * keeps what a function writes to descriptor 2 off the normal stderr.
 */
#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {
// A static inside a function is built on first use, so logging works even while other globals are
// still being constructed.
std::vector<std::string>& lines() {
    static std::vector<std::string> v;
    return v;
}
bool g_echo = true;
FILE* g_file = nullptr;
std::string g_filePath;

std::string formatLine(const char* fmt, va_list ap);

void record(std::string line) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s\n", line.c_str());
        std::fflush(g_file);
    }
    auto& v = lines();
    if (v.size() >= kMaxLogLines) v.erase(v.begin(), v.begin() + static_cast<long>(kMaxLogLines / 4));
    v.push_back(std::move(line));
}
} // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = formatLine(fmt, ap);
    va_end(ap);
    record(std::move(line));
}

void notice(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = formatLine(fmt, ap);
    va_end(ap);
    if (!g_echo) std::fprintf(stderr, "pawpop: %s\n", line.c_str());
    record(std::move(line));
}

namespace {
std::string formatLine(const char* fmt, va_list ap) {
    char stack[1024];
    va_list copy;
    // The first vsnprintf uses up ap, so the second pass for a long line needs its own copy.
    va_copy(copy, ap);
    int n = std::vsnprintf(stack, sizeof stack, fmt, ap);
    std::string line;
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof stack) {
        line.assign(stack, static_cast<size_t>(n));
    } else {
        // The extra byte takes the terminating null and is cut off again below. A message of
        // exactly 1024 characters already comes here, since the stack buffer holds 1023 and the
        // null.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    return line;
}
} // namespace

const std::vector<std::string>& logLines() { return lines(); }
void clearLog() { lines().clear(); }
void setLogEcho(bool echo) { g_echo = echo; }
bool logEcho() { return g_echo; }

bool setLogFile(const std::string& path) {
    // The old file is closed before the new one is tried, so after a failure no file is in use. An
    // empty path just ends file logging.
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_filePath.clear();
    if (path.empty()) return true;
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file) return false;
    g_filePath = path;
    return true;
}

const std::string& logFilePath() { return g_filePath; }

void withQuietStderr(void (*fn)(void*), void* arg) {
    if (g_echo) {
        fn(arg);
        return;
    }
    // Flushed before each switch of the descriptor, so that buffered text goes where it was meant
    // to go.
    std::fflush(stderr);
    int saved = ::dup(2);
    int to = g_filePath.empty() ? ::open("/dev/null", O_WRONLY) : ::open(g_filePath.c_str(), O_WRONLY | O_APPEND);
    // If either descriptor could not be had, fn still runs, with stderr unchanged, and the one
    // that did open is closed.
    if (saved < 0 || to < 0) {
        if (saved >= 0) ::close(saved);
        if (to >= 0) ::close(to);
        fn(arg);
        return;
    }
    if (g_file) std::fflush(g_file);
    ::dup2(to, 2);
    ::close(to);
    fn(arg);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
}

bool logContains(const std::string& needle) {
    for (const auto& l : lines())
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace engine
