#pragma once
// The engine log: information, warnings and errors. Every entry goes to standard error (unless
// quiet), to the trace, and to any capture a test has opened. Entries are valid UTF-8 whatever
// bytes they were given (see ValidUtf8).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Sinks are called in the order they were added; the returned id removes one again.
  int AddSink(Sink sink);
  void RemoveSink(int id);

  void SetEchoToStandardError(bool echo) { echoToStandardError = echo; }

 private:
  struct SinkEntry {
    int id;
    Sink sink;
  };
  std::vector<SinkEntry> sinks;
  int nextSinkId = 1;
  bool echoToStandardError = true;
};

// Records every entry written while it lives; for tests and for tools that read the log back.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries; }
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  void Clear() { entries.clear(); }

 private:
  Log& log;
  int sinkId;
  std::vector<LogEntry> entries;
};

}  // namespace engine
