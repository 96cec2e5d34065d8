/*
 * Formats a message, puts the optional tag in front and hands the line to the installed sink or,
 * without one, to standard error.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
LogSink g_sink;

void emit(const char* tag, const char* fmt, va_list args) {
    // A longer message is cut to 2047 characters; the tag is added afterwards and does not count.
    char buffer[2048];
    vsnprintf(buffer, sizeof buffer, fmt, args);
    std::string line = tag ? std::string("[") + tag + "] " + buffer : std::string(buffer);
    // Held while the sink runs, so a sink must not log or call setLogSink itself.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_sink) {
        g_sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(nullptr, fmt, args);
    va_end(args);
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(tag, fmt, args);
    va_end(args);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

}  // namespace engine
