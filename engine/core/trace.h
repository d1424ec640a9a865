#pragma once
// The event trace: one JSON line per event with the game time, the frame number and the event's
// own keys. Events are written where they happen. It is a record for people, tests and
// benchmarks, never a control path: what the program must act on reaches it as an engine event
// (engine_events.h). Texts that are not valid UTF-8 are written with U+FFFD in place of the bad
// bytes.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Clock;

// The value of one key of a trace line: a truth value, a number, a text or a list of whole
// numbers.
class TraceValue {
 public:
  TraceValue(bool v) : value(v) {}
  TraceValue(int v) : value(std::int64_t{v}) {}
  TraceValue(long v) : value(std::int64_t{v}) {}
  TraceValue(long long v) : value(std::int64_t{v}) {}
  TraceValue(unsigned v) : value(std::uint64_t{v}) {}
  TraceValue(unsigned long v) : value(std::uint64_t{v}) {}
  TraceValue(unsigned long long v) : value(std::uint64_t{v}) {}
  TraceValue(float v) : value(double{v}) {}
  TraceValue(double v) : value(v) {}
  TraceValue(const char* v) : value(std::string(v)) {}
  TraceValue(std::string v) : value(std::move(v)) {}
  TraceValue(std::vector<int> v) : value(std::move(v)) {}

  std::variant<bool, std::int64_t, std::uint64_t, double, std::string, std::vector<int>> value;
};

struct TraceField {
  std::string key;
  TraceValue value;
};

class Trace {
 public:
  explicit Trace(const Clock& clock) : clock(clock) {}
  ~Trace();

  // "-" writes to standard output; an empty path writes nowhere. Returns false when the file
  // cannot be opened.
  bool Open(const std::string& path);
  // One line: `t`, `frame`, `ev`, then `keys` in their order.
  void Write(const std::string& ev, std::initializer_list<TraceField> keys = {});
  void Flush();
  // A write or flush that failed (a full disk, a closed file): nothing more is written, and the
  // run is expected to end with the reason.
  bool Failed() const { return !failure.empty(); }
  const std::string& Failure() const { return failure; }

  // Every line written so far, kept only when asked (tests).
  void KeepLines(bool keep) { keepLines = keep; }
  const std::vector<std::string>& Lines() const { return lines; }

 private:
  const Clock& clock;
  void Fail(int error);

  std::FILE* out = nullptr;
  std::string outPath;  // for messages
  std::string failure;
  bool ownsFile = false;
  bool keepLines = false;
  std::vector<std::string> lines;
};

}  // namespace engine
