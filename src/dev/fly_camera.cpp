/*
 * Turns and moves its object once a frame from the mouse and the held keys. The mouse's movement
 * since the last frame changes pitch and yaw first; the keys then give a direction in the object's
 * own axes, which is scaled to a velocity, multiplied by the frame time and turned by the new
 * rotation. The mouse position and the sprint build-up carry over between frames.
 */
#include "src/dev/fly_camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"

// No fields from scene data: a fly camera always starts from the values above.
static const engine::TypeRegistration<FlyCamera> flyCameraType{"FlyCamera", [](auto&) {}};

void FlyCamera::OnCreated() {
  // The first turn is measured from the middle of the screen, in whole pixels as the mouse is.
  // NOLINTBEGIN(bugprone-integer-division)
  lastMouse = {static_cast<float>(GetEngine().ScreenWidth() / 2),
               static_cast<float>(GetEngine().ScreenHeight() / 2), 0};
  // NOLINTEND(bugprone-integer-division)
}

void FlyCamera::resetRotation(const engine::Vector3& lookAt) {
  GetTransform().LookAt(lookAt, {0, 1, 0});
}

// Opposite keys cancel, and the sum is not normalised: W with D gives (1, 0, 1), about 1.41 times
// the speed of W alone.
engine::Vector3 FlyCamera::getDirection() const {
  const engine::InputSystem& input = GetEngine().GetSystem<engine::InputSystem>();
  engine::Vector3 p{0, 0, 0};
  if (input.KeyHeld("W"))
    p += engine::Vector3(0, 0, 1);
  if (input.KeyHeld("S"))
    p += engine::Vector3(0, 0, -1);
  if (input.KeyHeld("A"))
    p += engine::Vector3(-1, 0, 0);
  if (input.KeyHeld("D"))
    p += engine::Vector3(1, 0, 0);
  if (input.KeyHeld("R"))
    p += engine::Vector3(0, 1, 0);
  if (input.KeyHeld("F"))
    p += engine::Vector3(0, -1, 0);
  return p;
}

void FlyCamera::OnFrame() {
  const engine::InputSystem& input = GetEngine().GetSystem<engine::InputSystem>();
  engine::Transform& transform = GetTransform();
  const float dt = GetEngine().GetClock().DeltaTime();

  const engine::Vector2 mouse = input.PointerPosition();
  const engine::Vector3 angles = transform.EulerAngles();
  const engine::Vector2 moved{mouse.x - lastMouse.x, mouse.y - lastMouse.y};
  // Holds the new angles just long enough to set them, then goes back to being the mouse position
  // that the next frame measures from. At 0.35 degrees a pixel, 10 pixels in x add 3.5 degrees of
  // yaw; roll is set to 0.
  lastMouse = {angles.x - moved.y * camSens, angles.y + moved.x * camSens, 0};
  transform.SetEulerAngles(lastMouse);
  lastMouse = {mouse.x, mouse.y, 0};

  engine::Vector3 p = getDirection();
  if (input.KeyHeld("Left Shift")) {
    totalRun += dt;
    // With one key held, a totalRun of 2 gives 2 * 25 = 50 units/s, and from 4 on the clamp holds
    // it at 100.
    p = p * totalRun * shiftAdd;
    p = glm::clamp(p, engine::Vector3(-maxShift), engine::Vector3(maxShift));
  } else {
    // Each frame without shift halves the build-up, but not below 1: 3 becomes 1.5, then 1.
    totalRun = std::clamp(totalRun * 0.5f, 1.0f, 1000.0f);
    p = p * mainSpeed;
  }
  p = p * dt;

  // Taken before the move, so that V can undo its vertical part and keep the rest.
  const float height = transform.Position().y;
  transform.SetPosition(transform.Position() + transform.Rotation() * p);
  if (input.KeyHeld("V")) {
    engine::Vector3 level = transform.Position();
    level.y = height;
    transform.SetPosition(level);
  }
}
