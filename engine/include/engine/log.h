#pragma once
// The engine's one log function. Every line goes into an in-memory record that tests and state
// dumps read back in order, to the log file when one is set, and to standard error when echo is on.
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
bool logEcho();

// Also writes every line from now on to this file (emptied first; "" stops). False when it cannot be
// opened (the log then stays in memory and on the terminal as before).
bool setLogFile(const std::string& path);
const std::string& logFilePath();

// A line the player should see even with a quiet terminal (no sound device, a damaged save set
// aside): logged like any line, and printed once on standard error when echo is off.
void notice(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Runs fn with the process's standard error sent to the log file (or nowhere when there is none)
// while echo is off, for libraries that print on their own (the sound system's driver messages).
void withQuietStderr(void (*fn)(void*), void* arg);

// True when some recorded line contains `needle`.
bool logContains(const std::string& needle);

inline constexpr size_t kMaxLogLines = 20000;

} // namespace engine
