/*
 * Places the circle at a given pose, activates it and sets its scale for one chosen moment of its
 * cycle.
 */
#include "src/cup/model_circle.h"

#include <cmath>

#include "engine/core/type_table.h"

void ModelCircle::InitLineRenderer(const engine::Vector3& position,
                                   const engine::Quaternion& rotation) {
  engine::Transform& t = GetTransform();
  // The offset is added along the world axes; the given rotation does not turn it.
  t.SetPosition(position + positionOffset);
  t.SetRotation(rotation * t.Rotation());
  Object().SetActive(true);
  Init();
  // Wraps defaultTime into one cycle: 2.5 with an m_duration of 2 becomes 0.5. Assigned after
  // Init, so this value is in force when SetScale runs.
  m_elapedTime = std::fmod(defaultTime, m_duration);
  SetScale();
}

static const engine::TypeRegistration<ModelCircle> modelCircle{"ModelCircle", [](auto& t) {
                                                                 t.template Base<CircleBase>();
                                                                 t.Field("defaultTime",
                                                                         &ModelCircle::defaultTime);
                                                               }};
