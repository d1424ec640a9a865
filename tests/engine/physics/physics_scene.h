/*
 * Builds the objects that the physics tests share and records the reports that reach them. A test
 * makes an engine, adds a ground or balls, puts a Recorder on the objects it watches, runs the
 * engine for a while and then reads the recorder's list. Reports are appended as they arrive, so
 * the list's order is the order of hearing.
 */
#pragma once
// Small scenes for the physics tests: an engine, a ground, balls, and a component that writes
// down every report it hears.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_steps.h"

namespace engine::physics_testing {

using testing_support::QuietEngine;

using testing_support::RunSeconds;

// A 40 x 1 x 40 box whose top face is at y = 0.
inline SceneObject& MakeGround(Engine& engine, const std::string& name = "Ground") {
  SceneObject& o = engine.CreateObject(name);
  o.GetTransform().localPosition = {0, -0.5f, 0};
  // With a height of 1 and its centre at -0.5, the box reaches up to 0. It gets no RigidBody,
  // unlike the balls.
  o.AddComponent<BoxCollider>().size = {40, 1, 40};
  return o;
}

// `at` is the ball's centre, so a ball of radius 0.5 lies on the ground at y = 0.5.
inline SceneObject& MakeBall(Engine& engine, const std::string& name, const Vector3& at,
                             float radius = 0.5f, float mass = 1.0f) {
  SceneObject& o = engine.CreateObject(name);
  o.GetTransform().localPosition = at;
  o.AddComponent<SphereCollider>().radius = radius;
  o.AddComponent<RigidBody>().mass = mass;
  return o;
}

struct Heard {
  std::string what;   // "enter", "stay", "exit", "began", "staying", "ended"
  // A copy of the name, so it can still be read after that object is destroyed.
  std::string other;  // the other collider's object
  std::vector<ContactPoint> points;
  long long frame;
  Vector3 relativeVelocity{0, 0, 0};
};

// A reference to an entry holds only until the next report, as adding one may move the list.
class Recorder : public Component {
 public:
  std::vector<Heard> heard;
  // Compares the whole word: "stay" counts trigger reports and leaves out the contacts' "staying".
  int Count(const std::string& what) const {
    int n = 0;
    for (const Heard& h : heard)
      n += h.what == what;
    return n;
  }
  void OnTriggerEntered(Collider& other) override { Note("enter", other); }
  void OnTriggerStaying(Collider& other) override { Note("stay", other); }
  void OnTriggerExited(Collider& other) override { Note("exit", other); }
  void OnContactBegan(const Contact& c) override { Note("began", c); }
  void OnContactStaying(const Contact& c) override { Note("staying", c); }
  void OnContactEnded(const Contact& c) override { Note("ended", c); }

 private:
  // Triggers carry no points or speed, so those stay empty and zero.
  void Note(const std::string& what, Collider& other) {
    heard.push_back({what, other.Object().name, {}, GetEngine().GetClock().FrameCount()});
  }
  void Note(const std::string& what, const Contact& c) {
    heard.push_back({what, c.otherObject->name, c.points, GetEngine().GetClock().FrameCount(),
                     c.relativeVelocity});
  }
};

}  // namespace engine::physics_testing
