/*
 * Turns an input script, or a recording in the same form, from one JSON object per line into an
 * InputScript. ReadInputScript streams a file in blocks and ParseInputScript walks text already in
 * memory. Both hand single lines to a ScriptParser, which needs them in order because it remembers
 * the last time seen and appends to the script. It builds the input events itself and passes the
 * lines describing a recorded run to ReadRecordLine. The first bad line ends the reading with an
 * error, and the partly filled script is dropped.
 */
#include "engine/input/input_script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/core/json.h"
#include "engine/core/json_reader.h"

namespace engine {

std::span<const EnumName<InputEvent::Kind>> EnumNames(InputEvent::Kind) {
  using K = InputEvent::Kind;
  // Static, so the returned span stays valid. "key" is absent because it stands for two events and
  // ScriptParser::Line handles it before looking here.
  static constexpr EnumName<K> names[] = {
      {"down", K::Down},   {"move", K::Move},   {"up", K::Up},         {"keydown", K::Key},
      {"keyup", K::KeyUp}, {"pause", K::Pause}, {"resume", K::Resume},
  };
  return names;
}

namespace fs = std::filesystem;

namespace {

// A window's drawable, at most 16384 points at four pixels each.
constexpr std::uint64_t kMaxScreenPixels = 65536;

// A float must hold it: positions and time steps are floats from here on.
bool IsFloat(const Json& json, const char* key) {
  return json.contains(key) && json[key].is_number() &&
         std::abs(json[key].get<double>()) <= std::numeric_limits<float>::max();
}

bool IsCount(const Json& json, const char* key) {
  // A number written as 3.0 is a float to the JSON library and is refused, as is an integer too
  // large for 64 bits.
  return json.contains(key) && (json[key].is_number_unsigned() ||
                                (json[key].is_number_integer() && json[key].get<long long>() >= 0));
}

bool IsFrameNumber(const Json& json) {
  // The upper bound keeps the later conversion to long long from wrapping to a negative frame.
  return IsCount(json, "frame") && json["frame"].get<std::uint64_t>() >= 1 &&
         json["frame"].get<std::uint64_t>() <= std::numeric_limits<long long>::max();
}

// The lines only a recording has. Returns false with `problem` set when the line is bad.
bool ReadRecordLine(const Json& json, const std::string& ev, InputScript& script,
                    std::string& problem) {
  if (ev == "record") {
    if (!IsCount(json, "seed")) {
      problem = "\"seed\" must be a whole number from 0 to 18446744073709551615";
      return false;
    }
    script.seed = json["seed"].get<std::uint64_t>();
    if (json.contains("stage")) {
      if (!IsCount(json, "stage") || json["stage"].get<std::uint64_t>() < 1 ||
          json["stage"].get<std::uint64_t>() > std::numeric_limits<int>::max()) {
        problem = "\"stage\" must be a stage number, 1 or more";
        return false;
      }
      script.stage = json["stage"].get<int>();
    }
  } else if (ev == "frame") {
    // The number must follow on from the frames already read: after two frame lines only 3 is
    // accepted. A gap or a repeat is refused, so frameTimes[i] is the step of frame i + 1.
    const long long expected = static_cast<long long>(script.frameTimes.size()) + 1;
    if (!IsCount(json, "frame") ||
        json["frame"].get<std::uint64_t>() != static_cast<std::uint64_t>(expected)) {
      problem = "\"frame\" must be " + std::to_string(expected) +
                " (frame lines number the frames from 1, in order)";
      return false;
    }
    if (!IsFloat(json, "dt") || json["dt"].get<double>() < 0) {
      problem = "\"dt\" must be a number of seconds, 0 or more";
      return false;
    }
    script.frameTimes.push_back(static_cast<float>(json["dt"].get<double>()));
  } else if (ev == "screen") {
    if (!IsFrameNumber(json)) {
      problem = "\"frame\" must be a frame number, 1 or more";
      return false;
    }
    ScreenSize size;
    size.frame = json["frame"].get<long long>();
    // Both sides are checked before the size is appended, and the limit also guarantees that the
    // value fits an int.
    for (auto [key, value] : {std::pair{"width", &size.width}, std::pair{"height", &size.height}}) {
      if (!IsCount(json, key) || json[key].get<std::uint64_t>() < 1 ||
          json[key].get<std::uint64_t>() > kMaxScreenPixels) {
        problem = std::string("\"") + key + "\" must be a number of pixels, from 1 to " +
                  std::to_string(kMaxScreenPixels);
        return false;
      }
      *value = json[key].get<int>();
    }
    script.screens.push_back(size);
  } else {  // "end"
    if (json.contains("reason") && !json["reason"].is_string()) {
      problem = "\"reason\" must be a string";
      return false;
    }
    script.endReason = json.value("reason", "");
  }
  return true;
}

// Reads a script line by line. Lines that carry a "frame" are due at that frame, so only the
// others need be in time order.
class ScriptParser {
 public:
  // Keeps references only, so the file name and the script must outlive the parser.
  ScriptParser(const std::string& file, InputScript& script) : file(file), script(script) {}
  Status Line(std::string_view line, int number);

 private:
  const std::string& file;
  InputScript& script;
  double lastTime = 0;  // of the last line without a frame
};

Status ScriptParser::Line(std::string_view line, int number) {
  // Blank lines are skipped here, but the callers still count them, so reported line numbers match
  // the file.
  if (line.find_first_not_of(" \t\r") == std::string::npos)
    return {};
  const auto refused = [&](std::string what) {
    return Error{.file = file, .line = number, .what = std::move(what)};
  };
  // ReadInputScript has already stopped such a line while gathering it; for ParseInputScript this
  // is the only check.
  if (line.size() > kLongestScriptLine)
    return refused("a line longer than " + std::to_string(kLongestScriptLine) + " bytes");
  Json json;
  if (Status parsed = ParseJson(line, {file, number}, json); !parsed)
    return parsed;
  if (!json.is_object())
    return refused("not a JSON object");
  if (!json.contains("t") || !json["t"].is_number() || json["t"].get<double>() < 0)
    return refused("\"t\" must be a number of seconds, 0 or more");
  InputEvent e;
  e.time = json["t"].get<double>();
  // After a line at 1.0, one at 0.5 is refused, while an equal time passes. A line at 0.5 with a
  // "frame" is accepted and leaves lastTime at 1.0.
  if (!json.contains("frame")) {
    if (e.time < lastTime)
      return refused("events must be in time order");
    lastTime = e.time;
  }
  const std::string ev =
      json.contains("ev") && json["ev"].is_string() ? json["ev"].get<std::string>() : "";
  if (ev == "record" || ev == "frame" || ev == "screen" || ev == "end") {
    std::string problem;
    if (!ReadRecordLine(json, ev, script, problem))
      return refused(problem);
    return {};
  }
  const std::optional<InputEvent::Kind> kind =
      ev == "key" ? InputEvent::Kind::Key : EnumFromName<InputEvent::Kind>(ev);
  if (!kind)
    return refused(
        "\"ev\" must be down, move, up, key, keydown, keyup, pause or resume (or, in a "
        "recording, record, frame, screen or end)");
  e.kind = *kind;
  if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::KeyUp) {
    if (!json.contains("key") || !json["key"].is_string() || json["key"].get<std::string>().empty())
      return refused("a key event needs \"key\"");
    e.key = json["key"].get<std::string>();
  }
  if (json.contains("frame")) {
    if (!IsFrameNumber(json))
      return refused("\"frame\" must be a frame number, 1 or more");
    e.frame = json["frame"].get<long long>();
  }
  const bool pointer = e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move ||
                       e.kind == InputEvent::Kind::Up;
  if (pointer) {
    for (const char* axis : {"x", "y"}) {
      if (!IsFloat(json, axis))
        return refused(std::string("\"") + axis + "\" must be a number (a fraction of the screen)");
    }
    // Stays a fraction until InputSystem::BeginFrame scales it by the screen's size. Values
    // outside 0 to 1 are accepted.
    e.fraction = ScreenFraction{json["x"].get<double>(), json["y"].get<double>()};
  }
  script.events.push_back(e);
  // "key" is a whole tap: the release copies the press's time and frame and follows it. Applied in
  // that order in one frame, the key ends up released, yet KeyDown and KeyHeld still report it for
  // that frame.
  if (ev == "key") {
    e.kind = InputEvent::Kind::KeyUp;
    script.events.push_back(e);
  }
  return {};
}

// The script's file, open for reading: a regular file or a pipe (a device would never end).
Result<std::FILE*> OpenScript(const std::string& file) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  // When the lookup itself fails, the decision is left to fopen, whose errno then gives the
  // reason.
  if (!ec && status.type() != fs::file_type::regular && status.type() != fs::file_type::fifo)
    return Error{.file = file, .what = "not a regular file or a pipe"};
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in)
    return Error{.file = file,
                 .what = std::string("cannot be read (") + std::strerror(errno) + ")"};
  return in;
}

}  // namespace

Result<InputScript> ReadInputScript(const std::string& file) {
  const Result<std::FILE*> in = OpenScript(file);
  if (!in)
    return in.GetError();
  // Closes the file on every return below, the early errors included.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(*in, &std::fclose);
  InputScript script;
  ScriptParser parser(file, script);
  // Read in blocks and parsed a line at a time, so neither a runaway line nor a runaway pipe holds
  // more than its limit in memory.
  std::string line;
  int number = 1;
  std::uintmax_t total = 0;
  char block[1 << 16];
  for (;;) {
    // A short read is not taken for the end, since a pipe may deliver less than a block. Zero
    // means the end or an error, which ferror tells apart after the loop.
    const size_t n = std::fread(block, 1, sizeof block, *in);
    if (n == 0)
      break;
    total += n;
    if (total > kLargestScript)
      return Error{.file = file,
                   .what = "more than " + std::to_string(kLargestScript) +
                           " bytes, longer than a script or a recording is"};
    // Cuts the block at its newlines. With "ab\ncd", "ab" is parsed at once, and "cd" stays in
    // `line` until a later block brings the rest.
    for (size_t at = 0; at < n;) {
      const char* newline = static_cast<const char*>(std::memchr(block + at, '\n', n - at));
      const size_t end = newline ? static_cast<size_t>(newline - block) : n;
      // Tested before appending, so `line` never grows past the limit; a line of exactly that
      // length passes.
      if (line.size() + (end - at) > kLongestScriptLine)
        return Error{.file = file,
                     .line = number,
                     .what = "a line longer than " + std::to_string(kLongestScriptLine) + " bytes"};
      line.append(block + at, end - at);
      at = end;
      if (newline) {
        if (Status read = parser.Line(line, number); !read)
          return read.GetError();
        line.clear();
        ++number;
        // Steps over the newline; otherwise the next search would find the same one again and the
        // loop would not end.
        ++at;
      }
    }
  }
  // Comes before the last line is parsed, so a read that broke off midway is reported as such and
  // not as bad JSON.
  if (std::ferror(*in))
    return Error{.file = file,
                 .what = std::string("cannot be read (") + std::strerror(errno) + ")"};
  // The last line may lack a newline. If the file ended with one, `line` is empty here and is
  // skipped as blank.
  if (Status read = parser.Line(line, number); !read)
    return read.GetError();
  return script;
}

Result<InputScript> ParseInputScript(std::string_view text, const std::string& file) {
  InputScript script;
  ScriptParser parser(file, script);
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    if (Status read = parser.Line(text.substr(start, end - start), ++number); !read)
      return read.GetError();
    // For a last line without a newline, `end` is the text's size, so this goes one past it and
    // ends the loop.
    start = end + 1;
  }
  return script;
}

}  // namespace engine
