// The cost of our physics layer over Bullet itself: the same world (a ground and N spheres
// falling onto it and onto each other) stepped for the same simulated time, once through the
// engine (scene objects, components with a physics-step hook and contact hooks, reports
// delivered) and once as bare Bullet with the same shapes, materials, damping, CCD and solver.
//
//   physics_overhead [--rounds=R] [--balls=N] [--benchmark_...]
//       rounds of both variants for N = 50, 500, 2,000 and 4,000 spheres over 3 s, and for 50
//       spheres over 300 s (most of it asleep), one line each with the median per-round ratio;
//       then the teardown of 8,000 settled spheres against bare Bullet's; the last line is the
//       worst of the overhead ratios. A round is one run of each variant, each world alone, the
//       first of the two taking turns; runs are timed in the thread's CPU time, so time spent
//       descheduled on a busy machine counts for neither. --balls=N measures only N spheres over
//       3 s. With Google Benchmark flags, each variant is also timed on its own first
//       (--benchmark_repetitions gives medians).
//   physics_overhead --only=engine|bare [--balls=N] [--seconds=S]
//       one run of one variant and nothing else, for an instruction count of just the steps:
//       valgrind --tool=callgrind --toggle-collect='*MeasuredRun*' physics_overhead --only=...
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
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

constexpr int kSteps = 150;        // 3 s of simulated time at 0.02 s a step
constexpr int kLongSteps = 15000;  // 300 s
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.5f;
constexpr float kMass = 1.0f;
constexpr float kFriction = 0.6f;  // the engine's default for bodies and colliders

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
  void Run(int steps) {
    for (int i = 0; i < steps; ++i)
      engine.Frame(kStep);
  }
};

// How the engine combines two materials; set here too, so the bare world does not depend on an
// engine having been made before it.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape groundShape{btVector3(30, 0.5f, 30)};
  // A shape of its own for every body, as the engine makes one for every collider.
  std::vector<std::unique_ptr<btSphereShape>> spheres;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btCollisionObject> ground;
  explicit BareWorld(int n) {
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    world.setGravity(btVector3(0, -9.81f, 0));
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(&groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground->setFriction(kFriction);
    for (int i = 0; i < n; ++i) {
      spheres.push_back(std::make_unique<btSphereShape>(kRadius));
      btVector3 inertia;
      spheres.back()->calculateLocalInertia(kMass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, spheres.back().get(), inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), StartOf(i));
      info.m_friction = kFriction;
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
  void Run(int steps) {
    for (int i = 0; i < steps; ++i)
      world.stepSimulation(kStep, 0, kStep);
  }
};

// The measured part alone, kept out of line so a profiler can count just it.
template <class W>
[[gnu::noinline]] void MeasuredRun(W& world, int steps = kSteps) {
  world.Run(steps);
}

template <class W>
void BM_World(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<W>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    MeasuredRun(*world);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}

BENCHMARK_TEMPLATE(BM_World, EngineWorld)
    ->Name("BM_Engine")
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_World, BareWorld)
    ->Name("BM_BareBullet")
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

// Seconds of CPU time this thread has used: a moment the machine gives to another process
// counts for neither variant.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds one run of `W` takes, setup excluded.
template <class W>
double TimedRun(int n, int steps) {
  W world(n);
  const double start = CpuSeconds();
  MeasuredRun(world, steps);
  return CpuSeconds() - start;
}

// A round: one run of each variant, each world alone in the process as a game's is, the one
// that goes first taking turns from round to round so both see the same machine.
template <class Run>
std::pair<double, double> Round(int round, Run run) {
  if (round % 2 == 0) {
    const double ours = run(true);
    return {ours, run(false)};
  }
  const double bare = run(false);
  return {run(true), bare};
}

// Seconds the destruction of `W` takes, after the spheres settled for 1 s.
template <class W>
double TimedTeardown(int n) {
  auto world = std::make_unique<W>(n);
  MeasuredRun(*world, 50);
  const double start = CpuSeconds();
  world.reset();
  return CpuSeconds() - start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) * 0.5;
}

// Rounds of a measurement of both variants (ours, bare), each round giving a ratio; the median
// of those is what a noisy moment cannot move, and the ratio of the fastest runs is printed
// beside it as a check.
template <class Measure>
double Ratio(const char* what, int rounds, Measure measure) {
  std::vector<double> ours, bare, ratios;
  for (int round = 0; round < rounds; ++round) {
    const auto [o, b] = measure(round);
    ours.push_back(o);
    bare.push_back(b);
    ratios.push_back(o / b);
  }
  const double oursMin = *std::min_element(ours.begin(), ours.end());
  const double bareMin = *std::min_element(bare.begin(), bare.end());
  const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf(
      "%s, %d rounds: engine median %.2f ms (fastest %.2f), bare median %.2f ms (fastest "
      "%.2f); ratio of fastest %.3f, median per round %.3f (%.3f to %.3f)\n",
      what, rounds, Median(ours) * 1e3, oursMin * 1e3, Median(bare) * 1e3, bareMin * 1e3,
      oursMin / bareMin, Median(ratios), *lowest, *highest);
  std::fflush(stdout);
  return Median(ratios);
}

double OverheadRatio(int n, int steps, int rounds) {
  const std::string what =
      "N=" + std::to_string(n) + " over " + std::to_string(static_cast<int>(steps * kStep)) + " s";
  return Ratio(what.c_str(), rounds, [&](int round) {
    return Round(round, [&](bool engine) {
      return engine ? TimedRun<EngineWorld>(n, steps) : TimedRun<BareWorld>(n, steps);
    });
  });
}

// The value of `--name=value` among the arguments, or null; the argument is taken out.
const char* TakeFlag(int& argc, char** argv, const char* name) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
      const char* value = argv[i] + prefix.size();
      std::copy(argv + i + 1, argv + argc, argv + i);
      --argc;
      return value;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = TakeFlag(argc, argv, "only");
  const char* balls = TakeFlag(argc, argv, "balls");
  const char* roundsFlag = TakeFlag(argc, argv, "rounds");
  const char* seconds = TakeFlag(argc, argv, "seconds");
  const int n = balls ? std::atoi(balls) : 50;
  const int steps = seconds ? std::max(1, static_cast<int>(std::atof(seconds) / kStep)) : kSteps;
  if (only) {
    const std::string side = only;
    if (side == "engine") {
      EngineWorld world(n);
      MeasuredRun(world, steps);
    } else if (side == "bare") {
      BareWorld world(n);
      MeasuredRun(world, steps);
    } else {
      std::fprintf(stderr, "--only takes engine or bare\n");
      return 1;
    }
    return 0;
  }
  const bool googleBenchmark = std::any_of(
      argv + 1, argv + argc, [](const char* a) { return std::strncmp(a, "--benchmark", 11) == 0; });
  if (googleBenchmark) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
      return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  const int rounds = roundsFlag ? std::max(1, std::atoi(roundsFlag)) : 31;
  if (balls) {
    std::printf("physics overhead ratio: %.3f\n", OverheadRatio(n, kSteps, rounds));
    return 0;
  }
  // Fewer rounds where one round takes seconds (N=4,000: about 3 s of each variant's steps), but
  // enough that the median of the big lines moves by a few hundredths from run to run.
  double worst = 0;
  worst = std::max(worst, OverheadRatio(50, kSteps, rounds));
  worst = std::max(worst, OverheadRatio(500, kSteps, std::max(1, rounds / 3)));
  worst = std::max(worst, OverheadRatio(2000, kSteps, std::max(1, rounds / 2)));
  worst = std::max(worst, OverheadRatio(4000, kSteps, std::max(1, rounds / 3)));
  worst = std::max(worst, OverheadRatio(50, kLongSteps, std::max(1, rounds / 10)));
  // Taking turns at going first, so both see the same machine.
  Ratio("teardown of N=8000", std::max(1, rounds / 6), [](int round) {
    return Round(round, [](bool engine) {
      return engine ? TimedTeardown<EngineWorld>(8000) : TimedTeardown<BareWorld>(8000);
    });
  });
  std::printf("physics overhead ratio: %.3f\n", worst);
  return 0;
}
