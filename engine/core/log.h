// The engine's log: one line per message at information, warning or error level, sent to
// every installed sink (console, file, a capture for tests). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
    LogLevel level;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// To the installed sinks (the --log file) but not the console: detail nobody at the console
// needs, such as what libraries print on their own.
void WriteToSinks(LogLevel level, std::string_view text);

// Sinks are identified by the number AddSink returns.
int AddSink(LogSink sink);
void RemoveSink(int id);
// The console sink (standard error, "level: text") is installed by default.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

// Collects lines while alive; tests read `lines` and use Contains/Count.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }

  private:
    int id_;
};

}  // namespace korvel
