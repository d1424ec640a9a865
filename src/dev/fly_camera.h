#pragma once
// Looking round a scene during development: the mouse turns the object (a camera), W/S/A/D/R/F
// fly it along its own axes, left shift sprints, V keeps the height.
#include "engine/core/component.h"
#include "engine/core/math.h"

class FlyCamera : public engine::Component {
 public:
  float mainSpeed = 10;                // units/s
  float shiftAdd = 25;                 // speed factor while sprinting
  float maxShift = 100;                // limit of each component of the sprint velocity, units/s
  float camSens = 0.35f;               // degrees of turn per pixel of mouse movement
  engine::Vector3 lastMouse{0, 0, 0};  // the mouse position of the previous frame
  float totalRun = 1;                  // sprint build-up; grows with sprint time

  // Turns the object to look at a world position.
  void resetRotation(const engine::Vector3& lookAt);

  void OnCreated() override;
  void OnFrame() override;

 private:
  engine::Vector3 getDirection() const;
};
