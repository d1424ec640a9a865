/*
 * Hands each log entry to standard error and to the registered sinks, all before Write returns.
 * LogCapture is one such sink: it registers on construction, collects copies of the entries and
 * unregisters on destruction, so the Log must outlive it.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/utf8.h"

namespace engine {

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

void Log::Write(LogLevel level, std::string_view text) {
  // Texts carry paths and file contents: whatever bytes they hold, entries are valid UTF-8.
  const LogEntry entry{level, ValidUtf8(text)};
  if (echoToStandardError) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(entry.text.size()),
                 entry.text.data());
  }
  // A sink may remove itself while it runs, so walk a copy of the ids.
  std::vector<int> ids;
  ids.reserve(sinks.size());
  for (const auto& s : sinks)
    ids.push_back(s.id);
  // Each id is looked up afresh, so a sink removed by an earlier one is skipped, and one added
  // during the walk does not get this entry.
  for (int id : ids) {
    auto it =
        std::find_if(sinks.begin(), sinks.end(), [id](const SinkEntry& s) { return s.id == id; });
    if (it != sinks.end())
      it->sink(entry);
  }
}

int Log::AddSink(Sink sink) {
  const int id = nextSinkId++;
  sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  // Ids count up and are not handed out again, so removing an id twice changes nothing.
  std::erase_if(sinks, [id](const SinkEntry& s) { return s.id == id; });
}

LogCapture::LogCapture(Log& log) : log(log) {
  // The sink keeps a pointer to this object, which must therefore stay at one address until the
  // destructor unregisters it.
  sinkId = log.AddSink([this](const LogEntry& e) { entries.push_back(e); });
}

LogCapture::~LogCapture() {
  log.RemoveSink(sinkId);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries) {
    if (e.level == level)
      out.push_back(e.text);
  }
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

}  // namespace engine
