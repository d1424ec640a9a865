/*
 * Blends a colour from two separate key lists, one for colour and one for alpha, and reads those
 * lists from JSON. Evaluate walks each list in order and so needs it sorted by time, which Read
 * sees to before handing the gradient over. Read fills a local gradient and assigns it last, so a
 * failed read returns its message and leaves the caller's gradient as it was.
 */
#include "engine/core/gradient.h"

#include <algorithm>

#include "engine/core/json.h"

namespace engine {

namespace {

// The value at `time` of keys sorted by time, blending the two around it.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get) {
  // Read refuses empty arrays, but the lists are public and code can empty them.
  if (keys.empty())
    return fallback;
  if (time <= keys.front().time)
    return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    // Times up to the previous key's have already returned, so with sorted keys the span here is
    // above 0: between keys at 0.2 and 0.6, time 0.4 gives f = 0.5. Two keys at 0.5 make a hard
    // step: 0.5 itself takes the first, anything later blends from the second.
    if (time <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0 ? (time - keys[i - 1].time) / span : 1;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
  }
  return get(keys.back());
}

// Returns an empty string on success; the caller puts the key's place before a message, as in
// "alphaKeys[2]: time: ...".
std::string ReadTime(float& out, const Json& key) {
  if (!key.contains("time") || !key["time"].is_number())
    return "time: expected a number from 0 to 1";
  out = key["time"].get<float>();
  if (out < 0 || out > 1)
    return "time: expected a number from 0 to 1";
  return {};
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  time = std::clamp(time, 0.0f, 1.0f);
  const Vector3 rgb = Sample(colorKeys, time, Vector3(1, 1, 1), [](const GradientColorKey& k) {
    return Vector3(k.color.r, k.color.g, k.color.b);
  });
  const float alpha =
      Sample(alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.x, rgb.y, rgb.z, alpha};
}

std::string FieldCodec<Gradient>::Read(Gradient& out, const Json& v, ReferenceResolver& refs) {
  if (!v.is_object())
    return "expected {\"colorKeys\": [...], \"alphaKeys\": [...]}";
  Gradient read;
  if (v.contains("colorKeys")) {
    const Json& keys = v["colorKeys"];
    if (!keys.is_array() || keys.empty())
      return "colorKeys: expected an array of {\"color\", \"time\"}";
    // The default white keys must go first, or they would blend with the ones listed.
    read.colorKeys.clear();
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string where = "colorKeys[" + std::to_string(i) + "]: ";
      GradientColorKey key;
      if (!keys[i].is_object() || !keys[i].contains("color"))
        return where + "expected {\"color\", \"time\"}";
      std::string error = FieldCodec<Color>::Read(key.color, keys[i]["color"], refs);
      if (error.empty())
        error = ReadTime(key.time, keys[i]);
      if (!error.empty())
        return where + error;
      read.colorKeys.push_back(key);
    }
  }
  if (v.contains("alphaKeys")) {
    const Json& keys = v["alphaKeys"];
    if (!keys.is_array() || keys.empty())
      return "alphaKeys: expected an array of {\"alpha\", \"time\"}";
    read.alphaKeys.clear();
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string where = "alphaKeys[" + std::to_string(i) + "]: ";
      GradientAlphaKey key;
      if (!keys[i].is_object() || !keys[i].contains("alpha") || !keys[i]["alpha"].is_number())
        return where + "expected {\"alpha\", \"time\"}";
      key.alpha = keys[i]["alpha"].get<float>();
      if (std::string error = ReadTime(key.time, keys[i]); !error.empty())
        return where + error;
      read.alphaKeys.push_back(key);
    }
  }
  // Keys are kept in time order, as the blend expects; keys listed out of order are sorted, the
  // first of equal times first.
  std::stable_sort(read.colorKeys.begin(), read.colorKeys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(read.alphaKeys.begin(), read.alphaKeys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  out = std::move(read);
  return {};
}

}  // namespace engine
