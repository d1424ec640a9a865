#pragma once
// Input scripts: JSON Lines of pointer and key events,
//   {"t": 1.25, "ev": "down" | "move" | "up" | "key", "x": 0.5, "y": 0.3, "key": "R"}
// with x and y as fractions of the screen, origin bottom left, y up. A "key" event is a press and
// release within one frame; "keydown" and "keyup" hold a key between them (flying a camera).
// {"t": 3, "ev": "pause"} and {"t": 3, "ev": "resume"} send the app to the background and bring
// it back.
//
// A recorded run (see InputRecorder) is a script too, with four more kinds of line:
//   {"t": 0, "ev": "record", "seed": 7, "stage": 1}       the run's seed and start stage, first
//   {"t": 0.017, "ev": "frame", "frame": 1, "dt": 0.0166} each frame's time step, frames 1, 2, ...
//   {"t": 0.017, "ev": "screen", "frame": 1, "width": 414, "height": 736}
//                                                         the screen's size from that frame on
//   {"t": 9.5, "ev": "end", "reason": "window closed"}    how the run ended, last
// and its events carry "frame": the frame they reached, which is when they are due on replay.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/result.h"
#include "engine/input/input.h"

namespace engine {

// The "ev" of each kind of event, for reading scripts and writing recordings ("key", a press and
// release at once, is read only).
std::span<const EnumName<InputEvent::Kind>> EnumNames(InputEvent::Kind);

// Longer lines and larger scripts are refused: no script or recording comes near them (a
// recording writes about 50 bytes a frame), and reading them would take the memory without end.
inline constexpr size_t kLongestScriptLine = 1 << 20;
inline constexpr std::uintmax_t kLargestScript = std::uintmax_t{256} << 20;

struct ScreenSize {
  long long frame = 1;  // from this frame on
  int width = 0, height = 0;
};

struct InputScript {
  std::vector<InputEvent> events;
  std::vector<ScreenSize> screens;       // the screen as it changed (a recording)
  std::vector<float> frameTimes;         // seconds passed to frame 1, 2, ... (a recording)
  std::optional<std::uint64_t> seed;     // the recorded run's seed
  std::optional<int> stage;              // and the stage it was asked to start at
  std::optional<std::string> endReason;  // why the recorded run stopped after its last frame
};

// Reads a script into events whose positions are screen fractions (see InputEvent); a bad line
// is refused with the file and the line. The file is a regular file or a pipe (read as it comes);
// a device or a folder in its place is refused.
Result<InputScript> ReadInputScript(const std::string& file);
// The same for a script's text, named `file` in messages.
Result<InputScript> ParseInputScript(std::string_view text, const std::string& file);

}  // namespace engine
