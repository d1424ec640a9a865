// Lifetimes the engine must survive: engines that end out of the order they were made in, and
// hooks that add components to an object while it is being destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"

namespace engine {
namespace {

TEST(EngineLifetime, CurrentIsNeverAnEngineThatHasEnded) {
  auto first = std::make_unique<Engine>(EngineDef{.echoLog = false});
  auto second = std::make_unique<Engine>(EngineDef{.echoLog = false});
  EXPECT_EQ(Engine::Current(), second.get());
  // The older one ends first: the newer one is still the current engine.
  first.reset();
  ASSERT_EQ(Engine::Current(), second.get());
  EXPECT_TRUE(Engine::Current()->IsHeadless());
  // Then the newer one: no engine is left, and none is named.
  second.reset();
  Engine* current = Engine::Current();
  EXPECT_EQ(current, nullptr);
  if (current) {
    EXPECT_TRUE(current->IsHeadless());  // reads freed memory where Current dangles
  }

  // Three engines, the middle one ending first.
  auto a = std::make_unique<Engine>(EngineDef{.echoLog = false});
  auto b = std::make_unique<Engine>(EngineDef{.echoLog = false});
  auto c = std::make_unique<Engine>(EngineDef{.echoLog = false});
  b.reset();
  c.reset();
  ASSERT_EQ(Engine::Current(), a.get());
  EXPECT_TRUE(Engine::Current()->IsHeadless());
  a.reset();
  EXPECT_EQ(Engine::Current(), nullptr);
}

// Adds several components to its own object when it hears of its end, enough to move the
// object's list of components elsewhere in memory.
class Spawner : public Component {
 public:
  explicit Spawner(int* ended) : ended(ended) {}
  void OnDeactivated() override { Spawn(); }
  void OnDestroyed() override {
    Spawn();
    ++*ended;
  }

 private:
  void Spawn() {
    for (int i = 0; i < 16; ++i)
      Object().AddComponent<Component>();
  }
  int* ended;
};

TEST(EngineLifetime, HooksMayAddComponentsToAnObjectBeingDestroyed) {
  Engine engine(EngineDef{.echoLog = false});
  int ended = 0;
  // The whole object destroyed at the frame's end.
  SceneObject& whole = engine.CreateObject("Whole");
  whole.AddComponent<Spawner>(&ended);
  whole.AddComponent<Spawner>(&ended);
  const Ref<SceneObject> wholeRef(&whole);
  // One component of an object that stays.
  SceneObject& stays = engine.CreateObject("Stays");
  Spawner& one = stays.AddComponent<Spawner>(&ended);
  stays.AddComponent<Spawner>(&ended);
  const Ref<Component> oneRef(&one);
  engine.Frame(1.0f / 60);

  engine.Destroy(whole);
  engine.Destroy(one);
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(wholeRef);
  EXPECT_FALSE(oneRef);
  EXPECT_EQ(ended, 3);
  // What the hooks added to the destroyed object went with it; the object that stays keeps its
  // other spawner and whatever the ending one added.
  ASSERT_NE(engine.FindObject("/Stays"), nullptr);
  EXPECT_EQ(engine.FindObject("/Whole"), nullptr);
  EXPECT_EQ(stays.GetComponents<Spawner>().size(), 1u);
  engine.Frame(1.0f / 60);
}

// As it goes, takes a Ref of the component before it on its object, which has ended by then.
class LateLooker : public Component {
 public:
  explicit LateLooker(bool* sawIt) : sawIt(sawIt) {}
  void OnDestroyed() override {
    const Ref<Component> before(Object().Components().front().get());
    *sawIt = static_cast<bool>(before);
  }

 private:
  bool* sawIt;
};

TEST(EngineLifetime, ARefTakenOnlyAfterTheEndIsEmptyAndOneTakenBeforeEmptiesAtIt) {
  Engine engine(EngineDef{.echoLog = false});
  SceneObject& object = engine.CreateObject("Looked");
  Component& first = object.AddComponent<Component>();
  bool sawIt = true;
  object.AddComponent<LateLooker>(&sawIt);
  SceneObject& other = engine.CreateObject("Other");
  const Ref<SceneObject> early(&other);
  EXPECT_FALSE(first.IsDestroyed());
  engine.Frame(1.0f / 60);

  engine.Destroy(object);
  engine.Destroy(other);
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(sawIt);
  EXPECT_FALSE(early);
}

}  // namespace
}  // namespace engine
