/*
 * Formats each message for standard error while the console is enabled, then passes it to the
 * registered sinks in order of their ids. The sinks, the id counter and the console switch share
 * one static state, created on first use. LogCapture is a sink that registers itself for its
 * lifetime and stores the lines it gets.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace korvel {

namespace {
struct Sinks {
    std::map<int, LogSink> sinks;
    int next = 1;
    bool console = true;
};
Sinks& State() {
    static Sinks s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace Log {
void WriteToSinks(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // Copy so a sink may add or remove sinks while being called.
    auto sinks = State().sinks;
    // A sink added during this loop starts with the next message; one removed during it still gets
    // this line.
    for (auto& [id, sink] : sinks) sink(line);
}
void Write(LogLevel level, std::string_view text) {
    if (State().console)
        std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    WriteToSinks(level, text);
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

int AddSink(LogSink sink) {
    Sinks& s = State();
    // Ids count up and are not reused after removal, so an old id cannot remove a newer sink.
    int id = s.next++;
    s.sinks[id] = std::move(sink);
    return id;
}
void RemoveSink(int id) {
    State().sinks.erase(id);
}
void SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}
}  // namespace Log

// The sink holds `this`, so the destructor must remove it before `lines` goes away.
LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines.push_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines) n += l.level == level;
    return n;
}

}  // namespace korvel
