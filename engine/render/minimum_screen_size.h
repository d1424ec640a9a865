#pragma once
// Keeps a small, far object readable: its object (the look of a ball, a child apart from the
// ball's collider) is scaled up from the scale it was made with whenever it would be drawn fewer
// than `minimumPixels` across on a screen `referenceWidth` pixels wide (in proportion on any
// other width), as seen by `camera`. It changes only its own object's scale, in the frame hook:
// put it after whatever moves the camera in that hook (a camera's mover earlier in the scene).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Camera;

class MinimumScreenSize : public Component {
 public:
  Ref<Camera> camera;          // the camera it is seen by
  float radius = 0.5f;         // the drawn shape's radius at the object's scale 1 (a Sphere: 0.5)
  float minimumPixels = 4;     // across, on a screen `referenceWidth` pixels wide
  float referenceWidth = 414;  // pixels

  void OnCreated() override;
  void OnFrame() override;

  // How many pixels across `camera` draws a sphere of world radius `worldRadius` at `center`
  // on the engine's screen; 0 for one behind the camera.
  static float PixelsAcross(const Camera& camera, const Vector3& center, float worldRadius);

 private:
  Vector3 madeScale{1, 1, 1};
};

}  // namespace engine
