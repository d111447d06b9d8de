/*
 * Writes each line to stderr when printing is on and hands it to the sink, if one is set, either
 * way. One mutex guards the switch, the sink and the output, so lines from different threads do
 * not mix. LogCapture works by installing itself as that sink.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
bool gEnabled = false;
Log::Sink gSink;
std::mutex gMutex;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Info:
            break;
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    // Held while the sink runs, and the mutex is not recursive, so a sink must not call Log.
    std::lock_guard<std::mutex> lock(gMutex);
    if (gEnabled) {
        // The view may lack a terminating zero, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
        std::fflush(stderr);
    }
    if (gSink) gSink(level, std::string(line));
}

void Log::SetEnabled(bool on) {
    std::lock_guard<std::mutex> lock(gMutex);
    gEnabled = on;
}

bool Log::Enabled() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gEnabled;
}

void Log::SetCapture(Sink sink) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSink = std::move(sink);
}

void Log::ClearCapture() {
    SetCapture({});
}

LogCapture::LogCapture() {
    // The sink holds this, so the destructor has to clear it. There is one sink slot: a newer
    // capture replaces the older.
    Log::SetCapture([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::ClearCapture();
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
