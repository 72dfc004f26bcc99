#pragma once
// The engine log: information, warning and error lines, each with the scene path of the object
// it concerns. Lines go to standard error and to any capture that tests or reports attach.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// One line of the log. `context` is the scene path of the object it concerns, empty if none.
struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
  std::string context;
  bool operator==(const LogLine&) const = default;
};

/// Name of a level as written in the log ("info", "warning", "error").
std::string_view LogLevelName(LogLevel level);

/// The process-wide log. Main thread only.
class Log {
 public:
  /// Writes a line. `context` is the scene path of the object it concerns (may be empty).
  static void Write(LogLevel level, std::string_view text, std::string_view context = {});
  static void Info(std::string_view text, std::string_view context = {}) {
    Write(LogLevel::Info, text, context);
  }
  static void Warning(std::string_view text, std::string_view context = {}) {
    Write(LogLevel::Warning, text, context);
  }
  static void Error(std::string_view text, std::string_view context = {}) {
    Write(LogLevel::Error, text, context);
  }

  /// Whether lines are also printed to standard error (on by default).
  static void SetEcho(bool echo);
};

/// Collects every log line written while it lives; captures nest, each sees every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  /// The texts of the captured lines of one level, in order.
  std::vector<std::string> Texts(LogLevel level) const;
  /// Whether a line with exactly this text and level was written.
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace ct
