#pragma once

#include <functional>
#include <string>

namespace engine {

// Debug log: standard error on desktop, captured by tests. Never pass secrets or request bodies.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Tests capture the lines instead of printing them; null restores standard error.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
