#pragma once
// A component for the engine's tests that writes each hook it gets into one shared journal as
// "label:hook", and can be told by its fields to act at chosen moments of the frame.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/io/object_template.h"

namespace engine::test_support {

class Probe : public Component {
 public:
  Probe() = default;
  explicit Probe(std::string label) : label(std::move(label)) {}

  // Every probe of the test program writes here; the fixtures clear it before each test.
  static std::vector<std::string>& Journal();
  // The journal entries of one label, without the label.
  static std::vector<std::string> EntriesOf(const std::string& label);

  std::string label;
  std::string throwIn;  // the hook ("created", "frame", ...) that throws
  float speed = 0;      // plain values for the loader's tests
  int count = 0;
  bool flag = false;
  std::vector<std::string> names;
  Ref<SceneObject> target;  // object references
  Ref<Transform> targetTransform;
  Ref<Probe> peer;  // a component reference
  Ref<ObjectTemplate> objectTemplate;
  int loadSceneInFrame = -1;        // asks for this scene load in its second frame hook
  Ref<SceneObject> destroyInFrame;  // in its second frame hook
  bool spawnInFrame = false;        // makes a new object with a probe in its second frame hook
  bool listenForLoads = false;      // hears every scene load from OnCreated on
  bool reportOnCreated = false;     // writes what it sees of its object when created
  bool recordSteps = false;         // writes its physics steps too (there are many)

  void Tick() { Write("Tick"); }

  void OnCreated() override;
  void OnActivated() override { Write("activated"); }
  void OnDeactivated() override { Write("deactivated"); }
  void OnFirstFrame() override { Write("firstFrame"); }
  void OnFrame() override;
  void OnPhysicsStep() override {
    if (recordSteps)
      Write("physicsStep");
  }
  void OnDestroyed() override { Write("destroyed"); }

 private:
  void Write(const std::string& hook);
  int frames = 0;
};

}  // namespace engine::test_support
