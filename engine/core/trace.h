#pragma once
// The event trace: one JSON line per event with the game time, the frame number and the event's
// own keys. Events are written where they happen; listeners (the runner's stop conditions, tests)
// see each event as it is written. Texts that are not valid UTF-8 are written with U+FFFD in
// place of the bad bytes.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Clock;

class Trace {
 public:
  using Listener = std::function<void(const std::string& ev, const nlohmann::ordered_json& line)>;

  explicit Trace(const Clock& clock) : clock(clock) {}
  ~Trace();

  // "-" writes to standard output; an empty path writes nowhere. Returns false when the file
  // cannot be opened.
  bool Open(const std::string& path);
  void Write(const std::string& ev,
             const nlohmann::ordered_json& keys = nlohmann::ordered_json::object());
  void Flush();
  // A write or flush that failed (a full disk, a closed file): nothing more is written, and the
  // run is expected to end with the reason.
  bool Failed() const { return !failure.empty(); }
  const std::string& Failure() const { return failure; }
  void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }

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
  std::vector<Listener> listeners;
};

}  // namespace engine
