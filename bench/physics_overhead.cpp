// The cost of our physics layer over Bullet itself: the same world (a ground and N spheres
// falling onto it and onto each other) stepped for the same simulated time, once through the
// engine (scene objects, components with a physics-step hook and contact hooks, reports
// delivered) and once as bare Bullet. The last line is the ratio for N = 50.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr int kSteps = 150;  // 3 s of simulated time at 0.02 s a step
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.5f;
constexpr float kMass = 1.0f;

// Sphere i's starting point: a 10-wide grid, layer upon layer, a little jittered so the pile
// settles unevenly.
btVector3 StartOf(int i) {
  const int x = i % 10, z = (i / 10) % 10, y = i / 100;
  return {x * 1.1f - 5 + 0.01f * (i % 7), 1 + y * 1.2f + 0.3f * ((x + z) % 3), z * 1.1f - 5};
}

// A component with the hooks a game ball has: one per physics step, and contact reports.
class Listener : public engine::Component {
 public:
  long steps = 0;
  long contacts = 0;
  void OnPhysicsStep() override { ++steps; }
  void OnContactBegan(const engine::Contact& c) override { contacts += c.points.size() > 0; }
  void OnContactStaying(const engine::Contact&) override { ++contacts; }
  void OnContactEnded(const engine::Contact&) override { ++contacts; }
};

struct EngineWorld {
  engine::Engine engine{[] {
    engine::EngineDef def;
    def.echoLog = false;
    return def;
  }()};
  long contacts = 0;
  explicit EngineWorld(int n) {
    engine::SceneObject& ground = engine.CreateObject("Ground");
    ground.GetTransform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<engine::BoxCollider>().size = {60, 1, 60};
    for (int i = 0; i < n; ++i) {
      engine::SceneObject& o = engine.CreateObject("Ball");
      const btVector3 p = StartOf(i);
      o.GetTransform().localPosition = {p.x(), p.y(), p.z()};
      o.AddComponent<engine::SphereCollider>().radius = kRadius;
      o.AddComponent<engine::RigidBody>().mass = kMass;
      o.AddComponent<Listener>();
    }
    // The first step of a fresh scene builds its bodies; build them outside the measurement.
    engine.GetSystem<engine::PhysicsWorld>().SimulatedObjectCount();
  }
  void Run() {
    for (int i = 0; i < kSteps; ++i)
      engine.Frame(kStep);
  }
};

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape groundShape{btVector3(30, 0.5f, 30)};
  btSphereShape sphere{kRadius};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btCollisionObject> ground;
  explicit BareWorld(int n) {
    world.setGravity(btVector3(0, -9.81f, 0));
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(&groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground->setFriction(0.6f);
    btVector3 inertia;
    sphere.calculateLocalInertia(kMass, inertia);
    for (int i = 0; i < n; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &sphere, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), StartOf(i));
      info.m_friction = 0.6f;
      // The engine's defaults: angular drag 0.05 per second, continuous collision detection.
      info.m_angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
      auto body = std::make_unique<btRigidBody>(info);
      body->setCcdMotionThreshold(kRadius * 0.5f);
      body->setCcdSweptSphereRadius(kRadius * 0.9f);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    // After the bodies, as the engine adds static colliders after its bodies.
    world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::DefaultFilter);
  }
  ~BareWorld() {
    for (auto& b : bodies)
      world.removeRigidBody(b.get());
    world.removeCollisionObject(ground.get());
  }
  void Run() {
    for (int i = 0; i < kSteps; ++i)
      world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_Engine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<EngineWorld>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    world->Run();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}

void BM_BareBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BareWorld>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    world->Run();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Engine)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBullet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// Seconds one run of `W` takes, setup excluded.
template <class W>
double TimedRun(int n) {
  W world(n);
  const auto start = std::chrono::steady_clock::now();
  world.Run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Alternating runs, so both see the same machine; the fastest of each is the least disturbed
  // by whatever else the machine is doing.
  double ours = 1e30, bare = 1e30;
  for (int round = 0; round < 15; ++round) {
    ours = std::min(ours, TimedRun<EngineWorld>(50));
    bare = std::min(bare, TimedRun<BareWorld>(50));
  }
  std::printf("physics overhead ratio: %.3f\n", ours / bare);
  return 0;
}
