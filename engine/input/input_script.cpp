#include "engine/input/input_script.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"

namespace engine {

bool ReadInputScript(const std::string& file, std::vector<InputEvent>& events, std::string& error) {
  std::string text;
  return ReadTextFile(file, text, error) && ParseInputScript(text, file, events, error);
}

bool ParseInputScript(std::string_view text, const std::string& file,
                      std::vector<InputEvent>& events, std::string& error) {
  int number = 0;
  double lastTime = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos)
      continue;
    const std::string where = file + ":" + std::to_string(number) + ": ";
    nlohmann::json json;
    if (!ParseJson(line, {file, number}, json, error))
      return false;
    if (!json.is_object()) {
      error = where + "not a JSON object";
      return false;
    }
    if (!json.contains("t") || !json["t"].is_number() || json["t"].get<double>() < 0) {
      error = where + "\"t\" must be a number of seconds, 0 or more";
      return false;
    }
    InputEvent e;
    e.time = json["t"].get<double>();
    if (e.time < lastTime) {
      error = where + "events must be in time order";
      return false;
    }
    lastTime = e.time;
    const std::string ev =
        json.contains("ev") && json["ev"].is_string() ? json["ev"].get<std::string>() : "";
    if (ev == "down") {
      e.kind = InputEvent::Kind::Down;
    } else if (ev == "move") {
      e.kind = InputEvent::Kind::Move;
    } else if (ev == "up") {
      e.kind = InputEvent::Kind::Up;
    } else if (ev == "key" || ev == "keydown" || ev == "keyup") {
      e.kind = ev == "keyup" ? InputEvent::Kind::KeyUp : InputEvent::Kind::Key;
      if (!json.contains("key") || !json["key"].is_string() ||
          json["key"].get<std::string>().empty()) {
        error = where + "a key event needs \"key\"";
        return false;
      }
      e.key = json["key"].get<std::string>();
    } else if (ev == "pause") {
      e.kind = InputEvent::Kind::Pause;
    } else if (ev == "resume") {
      e.kind = InputEvent::Kind::Resume;
    } else {
      error = where + "\"ev\" must be down, move, up, key, keydown, keyup, pause or resume";
      return false;
    }
    const bool pointer = e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move ||
                         e.kind == InputEvent::Kind::Up;
    if (pointer) {
      for (const char* axis : {"x", "y"}) {
        // A float must hold it: positions are floats from here on.
        if (!json.contains(axis) || !json[axis].is_number() ||
            !(std::abs(json[axis].get<double>()) <= std::numeric_limits<float>::max())) {
          error = where + "\"" + axis + "\" must be a number (a fraction of the screen)";
          return false;
        }
      }
      e.position = {static_cast<float>(json["x"].get<double>()),
                    static_cast<float>(json["y"].get<double>())};
      e.inScreenFractions = true;
    }
    events.push_back(e);
    if (ev == "key") {
      e.kind = InputEvent::Kind::KeyUp;
      events.push_back(e);
    }
  }
  return true;
}

}  // namespace engine
