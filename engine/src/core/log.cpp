#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {
std::vector<std::string>& lines() {
    static std::vector<std::string> v;
    return v;
}
bool g_echo = true;
} // namespace

void log(const char* fmt, ...) {
    char stack[1024];
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(stack, sizeof stack, fmt, ap);
    va_end(ap);
    std::string line;
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof stack) {
        line.assign(stack, static_cast<size_t>(n));
    } else {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    auto& v = lines();
    if (v.size() >= kMaxLogLines) v.erase(v.begin(), v.begin() + static_cast<long>(kMaxLogLines / 4));
    v.push_back(std::move(line));
}

const std::vector<std::string>& logLines() { return lines(); }
void clearLog() { lines().clear(); }
void setLogEcho(bool echo) { g_echo = echo; }

bool logContains(const std::string& needle) {
    for (const auto& l : lines())
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace engine
