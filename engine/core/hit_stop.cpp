/*
 * Registers the component's fields and its Play operation by name, and has Play slow the engine's
 * clock and trace it.
 */
#include "engine/core/hit_stop.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

static const TypeRegistration<HitStop> hitStopType{"HitStop", [](auto& t) {
                                                     t.Field("seconds", &HitStop::seconds);
                                                     t.Field("timeScale", &HitStop::timeScale);
                                                     t.Operation("Play", &HitStop::Play);
                                                   }};

void HitStop::Play() {
  GetEngine().GetClock().SlowFor(seconds, timeScale);
  // Rounding to thousandths in double keeps float noise out of the trace: 0.08f widens to about
  // 0.0799999982, and is written as 0.08.
  const double ms = std::round(static_cast<double>(seconds) * 1000);
  GetEngine().GetTrace().Write(
      "time_scale", {{"scale", std::round(timeScale * 1000.0) / 1000}, {"seconds", ms / 1000}});
}

}  // namespace engine
