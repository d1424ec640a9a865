#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/clock.h"
#include "engine/core/json.h"

namespace engine {

Trace::~Trace() {
  Flush();
  if (ownsFile && out)
    std::fclose(out);
}

bool Trace::Open(const std::string& path) {
  if (ownsFile && out)
    std::fclose(out);
  out = nullptr;
  ownsFile = false;
  failure.clear();
  outPath = path;
  if (path.empty())
    return true;
  if (path == "-") {
    out = stdout;
    return true;
  }
  out = std::fopen(path.c_str(), "w");
  ownsFile = out != nullptr;
  return out != nullptr;
}

void Trace::Write(const std::string& ev, std::initializer_list<TraceField> keys) {
  if (!out && !keepLines)
    return;
  nlohmann::ordered_json line;
  // Every line of a frame carries the frame's time, also those written inside a physics step of a
  // frame that caught up several steps, so `t` never runs backwards. Milliseconds are enough to
  // read a run and keep the text identical across runs.
  line["t"] = std::round(clock.TimeAtFrame() * 1000.0) / 1000.0;
  line["frame"] = clock.FrameCount();
  line["ev"] = ev;
  for (const TraceField& field : keys)
    std::visit([&](const auto& v) { line[field.key] = v; }, field.value.value);
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (out && failure.empty()) {
    if (std::fputs(text.c_str(), out) == EOF || std::fputc('\n', out) == EOF)
      Fail(errno);
  }
  if (keepLines)
    lines.push_back(text);
}

void Trace::Flush() {
  if (out && failure.empty() && std::fflush(out) != 0)
    Fail(errno);
}

void Trace::Fail(int error) {
  failure = "writing the trace to " + (outPath == "-" ? std::string("standard output") : outPath) +
            " failed (" + std::strerror(error) + ")";
}

}  // namespace engine
