/*
 * Turns the hooks a component receives into journal lines that tests can compare in order. Fields
 * set by a scene file or by the test make the probe load, destroy, spawn, report or throw at known
 * moments. The registration at the end makes those fields and the Tick operation reachable by
 * name.
 */
#include "probe.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine::test_support {

// Made on first use and returned by reference, so tests can clear it as well as read it.
std::vector<std::string>& Probe::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Keeps the journal's order. The colon is part of the prefix, so label "a" picks "a:frame" but not
// "ab:frame".
std::vector<std::string> Probe::EntriesOf(const std::string& label) {
  std::vector<std::string> out;
  const std::string prefix = label + ":";
  for (const auto& e : Journal()) {
    if (e.rfind(prefix, 0) == 0)
      out.push_back(e.substr(prefix.size()));
  }
  return out;
}

void Probe::Write(const std::string& hook) {
  Journal().push_back(label + ":" + hook);
  // Throws only after the entry is written, so the journal still shows that the hook ran.
  if (hook == throwIn)
    throw std::runtime_error("probe failed in " + hook);
}

void Probe::OnCreated() {
  // The listener and the report come before Write, so they take effect even when throwIn is
  // "created".
  if (listenForLoads) {
    GetEngine().AddSceneLoadedListener(*this, [this](Scene& scene) {
      Journal().push_back(label + ":sceneLoaded " + scene.Name());
    });
  }
  if (reportOnCreated) {
    const Vector3 p = GetTransform().Position();
    // Gives, for example, "a:sees target=/B children=2 x=3"; the cast drops the fraction, so 3.7
    // is also written as 3.
    Journal().push_back(label + ":sees target=" + (target ? target->Path() : "none") +
                        " children=" + std::to_string(GetTransform().ChildCount()) +
                        " x=" + std::to_string(static_cast<int>(p.x)));
  }
  Write("created");
}

void Probe::OnFrame() {
  ++frames;
  // The second frame, so a test has had a frame to look at the scene first.
  if (frames == 2) {
    // Scene 0 is a valid index, so -1 stands for no load.
    if (loadSceneInFrame >= 0)
      GetEngine().LoadScene(loadSceneInFrame);
    // Get gives null when no object was named or it no longer exists.
    if (SceneObject* doomed = destroyInFrame.Get()) {
      GetEngine().Destroy(*doomed);
      // Destruction waits for the end of the frame.
      Journal().push_back(label + ":destroying " +
                          (destroyInFrame ? std::string("still there") : std::string("gone")));
    }
    if (spawnInFrame) {
      SceneObject& made = GetEngine().CreateObject("Spawned");
      made.AddComponent<Probe>("spawned");
    }
  }
  // Written last, so a "destroying" entry precedes "frame", and a throw in "frame" comes after the
  // actions above.
  Write("frame");
}

// A static object, so the type is registered during program start, before a test loads a scene.
// The quoted names are what scene files and Invoke use: renaming one breaks them even though the
// code still compiles.
static const TypeRegistration<Probe> probe{"Probe", [](auto& t) {
                                             t.Field("label", &Probe::label);
                                             t.Field("throwIn", &Probe::throwIn);
                                             t.Field("speed", &Probe::speed);
                                             t.Field("count", &Probe::count);
                                             t.Field("flag", &Probe::flag);
                                             t.Field("names", &Probe::names);
                                             t.Field("target", &Probe::target);
                                             t.Field("targetTransform", &Probe::targetTransform);
                                             t.Field("peer", &Probe::peer);
                                             t.Field("objectTemplate", &Probe::objectTemplate);
                                             t.Field("loadSceneInFrame", &Probe::loadSceneInFrame);
                                             t.Field("destroyInFrame", &Probe::destroyInFrame);
                                             t.Field("spawnInFrame", &Probe::spawnInFrame);
                                             t.Field("listenForLoads", &Probe::listenForLoads);
                                             t.Field("reportOnCreated", &Probe::reportOnCreated);
                                             t.Field("recordSteps", &Probe::recordSteps);
                                             t.Operation("Tick", &Probe::Tick);
                                           }};

}  // namespace engine::test_support
