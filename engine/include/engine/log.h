#pragma once
// The engine's one log function. Every line goes to standard error and into an in-memory
// record that tests and state dumps read back in order.
#include <string>
#include <vector>

namespace engine {

// Formats like printf and records one line (a trailing newline is dropped).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Every line logged since start (or since clearLog), oldest first. Keeps the newest
// kMaxLogLines lines so that a long run stays bounded.
const std::vector<std::string>& logLines();
void clearLog();

// Whether lines are echoed to standard error (on by default; quiet runs turn it off).
void setLogEcho(bool echo);

// True when some recorded line contains `needle`.
bool logContains(const std::string& needle);

inline constexpr size_t kMaxLogLines = 20000;

} // namespace engine
