#pragma once
// The diagnostic logger: off unless the game was started with --log. Tests can capture lines.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    /// Printing to stderr; off by default.
    static void SetEnabled(bool on);
    static bool Enabled();

    /// A capture receives every line whether or not printing is on (tests use it).
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void SetCapture(Sink sink);
    static void ClearCapture();
};

/// Collects the log lines of its lifetime; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace engine
