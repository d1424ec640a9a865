/*
 * Gives animator tests a small project on disk, an engine that reads it and a figure whose bones
 * can be inspected. SetUp only writes the files; a test may add its own with Write, then calls
 * Make to build the engine, log capture and figure, and Frames to move time on. The object and
 * animator pointers are null until Make, and another Make points them at the new engine's objects.
 */
#pragma once
// A small figure (Pelvis > Arm > Hand) with an animator on a controller of the test's own, in a
// headless engine stepped at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/project_fixture.h"
#include "support/loaded_asset.h"

namespace engine::anim_testing {

inline constexpr float kFrame = 1.0f / 60;

// Positions are relative to the parent bone, so the hand rests at a localPosition of (0, -0.5, 0).
inline const char* kRig = R"({"bones": [
  {"name": "Pelvis", "position": [0, 1, 0]},
  {"name": "Arm", "parent": "Pelvis", "position": [0.2, 0.3, 0]},
  {"name": "Hand", "parent": "Arm", "position": [0, -0.5, 0]}]})";

// Arm turns 0 to 90 degrees about z in one second; the hand rises 0.5.
inline const char* kRaise = R"({"length": 1, "interpolation": "linear", "tracks": {
  "Arm": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 90]]},
  "Hand": {"position": [[0, 0, 0, 0], [1, 0, 0.5, 0]]}}})";
// A key is [time, x, y, z]. With a single key the arm is held at zero for the whole clip.
inline const char* kStill = R"({"length": 1, "loop": true, "tracks": {
  "Arm": {"rotation": [[0, 0, 0, 0]]}}})";
// The arm swings from 0 to 40 degrees and back, so it stands at 20 degrees when the event comes at
// 0.5 s.
inline const char* kWave = R"({"length": 2, "loop": true, "interpolation": "linear",
  "tracks": {"Arm": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 40], [2, 0, 0, 0]]}},
  "events": [{"time": 0.5, "operation": "OnWave"}]})";

// Idle, Done and Variant1 play the same still clip, so a test has to tell them apart by State(),
// not by the pose. Raise has no condition to leave by: it goes on to Done by its exit time alone.
inline const char* kController = R"({
  "parameters": [{"name": "go", "type": "bool"}, {"name": "variant", "type": "int"},
                 {"name": "speed", "type": "float", "default": 1},
                 {"name": "poke", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "still"},
             {"name": "Raise", "clip": "raise", "speedParameter": "speed"},
             {"name": "Done", "clip": "still"},
             {"name": "Wave", "clip": "wave"},
             {"name": "Variant1", "clip": "still"}],
  "transitions": [{"from": "Idle", "to": "Raise", "conditions": [{"parameter": "go"}]},
                  {"from": "Raise", "to": "Done", "hasExitTime": true, "exitTime": 1},
                  {"from": "any", "to": "Wave", "duration": 0.5,
                   "conditions": [{"parameter": "poke"}]},
                  {"from": "any", "to": "Variant1",
                   "conditions": [{"parameter": "variant", "mode": "equals", "value": 1}]}]})";

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = dir.Path() / "assets";
    Write("anim/rig.json", kRig);
    Write("anim/clips/raise.json", kRaise);
    Write("anim/clips/still.json", kStill);
    Write("anim/clips/wave.json", kWave);
    Write("anim/test.json", kController);
  }

  void Write(const std::string& relative, const std::string& text) {
    test_support::WriteFile(assets / relative, text);
  }

  // The engine and the figure, with the animator on `controllerPath`; again for a fresh figure.
  void Make(const std::string& controllerPath = "anim/test") {
    log.reset();  // it listens to the old engine's log
    // Destroys the old engine before the new one is built; assigning the new pointer straight away
    // would have both alive for a moment.
    engine.reset();
    EngineDef def;
    def.assetsDir = assets.string();
    def.echoLog = false;
    engine = std::make_unique<Engine>(def);
    log = std::make_unique<LogCapture>(engine->GetLog());
    figure = &engine->CreateObject("Figure");
    pelvis = &engine->CreateObject("Pelvis", &figure->GetTransform());
    arm = &engine->CreateObject("Arm", &pelvis->GetTransform());
    hand = &engine->CreateObject("Hand", &arm->GetTransform());
    animator = &figure->AddComponent<Animator>();
    // Controller and rig are set before the first frame is stepped, as Make itself steps none.
    animator->controller =
        testing_support::LoadedAsset<AnimatorController>(engine->GetResources(), controllerPath);
    animator->rig = testing_support::LoadedAsset<Rig>(engine->GetResources(), "anim/rig");
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine->Frame(kFrame);
  }
  // The arm's local turn about z, in degrees (-180 to 180).
  float ArmAngleZ() const {
    // Turns the x axis by the rotation and measures where it lands in the xy plane: a 90 degree
    // turn about z gives (0, 1, 0), and atan2(1, 0) is 90 degrees. For a turn with other axes in
    // it this is not the z Euler angle.
    const Vector3 x = arm->GetTransform().localRotation * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x) * kRadToDeg;
  }
  std::string State() { return animator->GetCurrentStateInfo().name; }

  // Members are destroyed in reverse order, so the log capture goes before the engine it listens
  // to, and the directory goes last.
  test_support::TempDir dir{"anim"};
  test_support::fs::path assets;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<LogCapture> log;
  SceneObject* figure = nullptr;
  SceneObject* pelvis = nullptr;
  SceneObject* arm = nullptr;
  SceneObject* hand = nullptr;
  Animator* animator = nullptr;
};

}  // namespace engine::anim_testing
