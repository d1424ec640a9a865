#pragma once
// Input scripts: JSON Lines of pointer and key events,
//   {"t": 1.25, "ev": "down" | "move" | "up" | "key", "x": 0.5, "y": 0.3, "key": "R"}
// with x and y as fractions of the screen, origin bottom left, y up. A "key" event is a press and
// release within one frame; "keydown" and "keyup" hold a key between them (flying a camera).
// {"t": 3, "ev": "pause"} and {"t": 3, "ev": "resume"} send the app to the background and bring
// it back.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

// Reads a script into events whose positions are screen fractions (see InputEvent); on a bad line
// returns false with `error` naming the file and the line.
bool ReadInputScript(const std::string& file, std::vector<InputEvent>& events, std::string& error);
// The same for a script's text, named `file` in messages.
bool ParseInputScript(std::string_view text, const std::string& file,
                      std::vector<InputEvent>& events, std::string& error);

}  // namespace engine
