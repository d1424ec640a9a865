#pragma once
// Development builds only: the C key puts a fly camera on the stage's camera, and takes it off
// again. While it flies, whatever chases a target on that camera stands aside. In other builds
// the component switches itself off when created.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class FlyCameraSwitch : public engine::Component {
 public:
  static constexpr const char* kKey = "C";

  void OnCreated() override;
  void OnFrame() override;

 private:
  void Toggle();

  engine::Ref<engine::SceneObject> flying;  // the camera object with the fly camera on it
};
