/*
 * Sends each log line to standard error, if echo is on, and to every registered LogCapture.
 * Captures add themselves to one shared list on construction and leave it on destruction, so Write
 * can use the raw pointers. Echo does not affect what captures receive.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace ct {

namespace {
struct LogState {
  bool echo = true;
  std::vector<LogCapture*> captures;
};
// Built on first use, so logging also works during the initialisation of other static objects.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text, std::string_view context) {
  LogState& s = State();
  if (s.echo) {
    if (context.empty()) {
      // The text is printed with an explicit length because a string_view need not end in a null;
      // the level names are literals, which do.
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), int(text.size()), text.data());
    } else {
      std::fprintf(stderr, "[%s] %.*s (%.*s)\n", LogLevelName(level).data(), int(text.size()),
                   text.data(), int(context.size()), context.data());
    }
  }
  for (LogCapture* c : s.captures) {
    c->lines_.push_back({level, std::string(text), std::string(context)});
  }
}

void Log::SetEcho(bool echo) { State().echo = echo; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_) {
    if (l.level == level) out.push_back(l.text);
  }
  return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

}  // namespace ct
