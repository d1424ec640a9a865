#include "engine/input/input_recorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/json.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace engine {

namespace {

// Nine significant digits bring a float back exactly and keep the lines short.
double Exact(float value) {
  // The float nearest 1/60 becomes 0.0166666675 here, where a plain widening to double would print
  // as 0.01666666753590107.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

// Game seconds as the trace writes them, so the two files read side by side.
double Seconds(const Clock& clock) {
  // Rounds to milliseconds, so 1.23456 becomes 1.235. Events replay by their frame number, so the
  // lost digits do not move them.
  return std::round(clock.PreciseTime() * 1000.0) / 1000.0;
}

nlohmann::ordered_json Head(const Clock& clock, const std::string& ev) {
  nlohmann::ordered_json line;
  line["t"] = Seconds(clock);
  line["frame"] = clock.FrameCount();
  line["ev"] = ev;
  return line;
}

// Invalid UTF-8 in a key name or reason is replaced rather than making dump throw. Newlines inside
// strings are escaped, so an object stays on one line.
std::string Text(const nlohmann::ordered_json& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

InputRecorder::InputRecorder(Engine& engine) : engine(engine) {}

InputRecorder::~InputRecorder() {
  // Still open only if End was not called; the file then has no end line.
  if (out)
    std::fclose(out);
}

Status InputRecorder::Open(const std::string& file, std::uint64_t seed, int stage) {
  path = file;
  out = std::fopen(file.c_str(), "w");
  if (!out)
    // The file named in the middle, as the other messages of the run's own files are.
    return Error{.what = "cannot write the record to " + file + " (" + std::strerror(errno) + ")"};
  engine.GetSystem<InputSystem>().applied = [this](const InputEvent& e) { Event(e); };
  nlohmann::ordered_json line;
  line["t"] = 0;
  line["ev"] = "record";
  line["seed"] = seed;
  line["stage"] = stage;
  Write(Text(line));
  return {};
}

void InputRecorder::BeginFrame() {
  if (!out)
    return;
  if (engine.ScreenWidth() != screenWidth || engine.ScreenHeight() != screenHeight) {
    screenWidth = engine.ScreenWidth();
    screenHeight = engine.ScreenHeight();
    nlohmann::ordered_json line = Head(engine.GetClock(), "screen");
    line["width"] = screenWidth;
    line["height"] = screenHeight;
    Write(Text(line));
  }
  nlohmann::ordered_json line = Head(engine.GetClock(), "frame");
  line["dt"] = Exact(engine.GetClock().PassedTime());
  Write(Text(line));
}

// Positions arrive here already in pixels: x = 960 on a screen 1280 wide is written as 0.75.
void InputRecorder::Event(const InputEvent& e) {
  if (!out)
    return;
  nlohmann::ordered_json line = Head(engine.GetClock(), NameOf(e.kind));
  switch (e.kind) {
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Up:
      // Fractions of the screen, as scripts have them (a windowed replay's screen may be another
      // size), to every digit: on the recorded size they give back the very pixels.
      line["x"] = static_cast<double>(e.position.x) / engine.ScreenWidth();
      line["y"] = static_cast<double>(e.position.y) / engine.ScreenHeight();
      break;
    case InputEvent::Kind::Key:
    case InputEvent::Kind::KeyUp:
      line["key"] = e.key;
      break;
    default:
      break;
  }
  Write(Text(line));
}

void InputRecorder::EndFrame() {
  // Writes are buffered, so a full disk may only show at this flush.
  if (out && failure.empty() && std::fflush(out) != 0)
    Fail();
}

void InputRecorder::End(const std::string& reason) {
  if (!out)
    return;
  nlohmann::ordered_json line = Head(engine.GetClock(), "end");
  line["reason"] = reason;
  Write(Text(line));
  // Closing flushes what is left and can fail too. An earlier failure keeps its message.
  const bool closed = std::fclose(out) == 0;
  out = nullptr;
  if (!closed && failure.empty())
    Fail();
}

void InputRecorder::Write(const std::string& line) {
  if (failure.empty() && (std::fputs(line.c_str(), out) == EOF || std::fputc('\n', out) == EOF))
    Fail();
}

void InputRecorder::Fail() {
  failure = "writing the record to " + path + " failed (" + std::strerror(errno) + ")";
  engine.RequestQuit(kFailed);
}

}  // namespace engine
