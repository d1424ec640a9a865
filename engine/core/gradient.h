#pragma once
// A colour gradient: colour keys and alpha keys, each at a time from 0 to 1, blended linearly
// between neighbouring keys and held flat before the first and after the last. In a scene file:
//   {"colorKeys": [{"color": "#22b35e", "time": 0}, {"color": "#7be8a4", "time": 1}],
//    "alphaKeys": [{"alpha": 1, "time": 0}]}
// A list left out keeps its default: white, fully opaque, keys at 0 and 1.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_table.h"

namespace engine {

struct GradientColorKey {
  Color color{1, 1, 1, 1};  // alpha is not used; the alpha keys give it
  float time = 0;           // 0..1
};

struct GradientAlphaKey {
  float alpha = 1;  // 0..1
  float time = 0;   // 0..1
};

class Gradient {
 public:
  std::vector<GradientColorKey> colorKeys{{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}};
  std::vector<GradientAlphaKey> alphaKeys{{1, 0}, {1, 1}};

  // The colour at `time` (clamped to 0..1).
  Color Evaluate(float time) const;
};

template <>
struct FieldCodec<Gradient> {
  static std::string Read(Gradient& out, const Json& v, ReferenceResolver& refs);
  static std::string Form() {
    return "gradient: {\"colorKeys\": [{\"color\": colour, \"time\": 0 to 1}], "
           "\"alphaKeys\": [{\"alpha\": number, \"time\": 0 to 1}]}";
  }
};

}  // namespace engine
