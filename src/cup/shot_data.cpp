/*
 * Tells whether a shot record holds a throw and registers the record's fields by name.
 */
#include "src/cup/shot_data.h"

#include <glm/geometric.hpp>

#include "engine/core/type_table.h"

bool ShotData::HasShot() const {
  // Comparing squares avoids a root: 1e-10 is a length of 1e-5, so {0.00002, 0, 0}, squared 4e-10,
  // counts as a shot.
  return glm::dot(shotVector, shotVector) >= 1e-10f;
}

static const engine::TypeRegistration<ShotData> shotData{
    "ShotData", [](auto& t) {
      t.Field("shotVector", &ShotData::shotVector);
      t.Field("doesWaitForInput", &ShotData::doesWaitForInput);
      t.Field("isShotDataSet", &ShotData::isShotDataSet);
      t.Field("delayFrame", &ShotData::delayFrame);
      t.Field("distance", &ShotData::distance);
    }};
