/*
 * Checks how paths in a scene file become references from a component's field to an object, a
 * transform, a component or an interface. Each test writes small scenes in which probes or a
 * GreetingUser name other objects, loads them and follows the references, or looks for the error
 * when a path leads nowhere. A reference that cannot be resolved refuses the whole scene, so the
 * tests also check that nothing of it was created or the old scene remains.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/probe.h"
#include "engine/core/project_fixture.h"
#include "engine/core/type_table.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

// A reference field typed by an interface resolves to the component that implements it.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual std::string Greet() const = 0;
};

// Greeter is no Component, so finding it means crossing from one base of this class to the other.
class HelloGreeter : public Component, public Greeter {
 public:
  // The object's name is in the text, so a test can tell which object the reference reached.
  std::string Greet() const override { return "hello from " + Object().name; }
};

class GreetingUser : public Component {
 public:
  Ref<Greeter> greeter;
};

// These are objects at namespace scope, so both names are known before a test loads a scene.
// HelloGreeter has no fields to register, hence the empty function.
static const TypeRegistration<HelloGreeter> helloGreeter{"HelloGreeter", [](auto&) {}};
static const TypeRegistration<GreetingUser> greetingUser{
    "GreetingUser", [](auto& t) { t.Field("greeter", &GreetingUser::greeter); }};

class SceneReferences : public ProjectFixture {};

// Eight probes on /A/Me try one form of path each. For "../../B/Far" the first step leads to /A,
// the second to the top of the scene, and B/Far is looked up from there.
TEST_F(SceneReferences, PathsResolveFromTheRootTheObjectItselfAndItsRelatives) {
  // /A          /A/Me (the probes)    /A/Me/Kid/Grandkid    /A/Sibling    /B/Far
  auto probe = [](const std::string& label, const std::string& path) {
    return ProbeJson(label, {{"target", path}});
  };
  AddScene(
      "00_refs.json",
      json::array({{{"name", "A"},
                    {"children",
                     {{{"name", "Me"},
                       {"components",
                        {probe("absolute", "/B/Far"), probe("self", "."), probe("child", "./Kid"),
                         probe("grandchild", "./Kid/Grandkid"), probe("parent", ".."),
                         probe("sibling", "../Sibling"), probe("cousin", "../../B/Far"),
                         probe("uncle", "../../B")}},
                       {"children", {{{"name", "Kid"}, {"children", {{{"name", "Grandkid"}}}}}}}},
                      {{"name", "Sibling"}}}}},
                   {{"name", "B"}, {"children", {{{"name", "Far"}}}}}}));
  Install();
  engine->LoadScene(0);
  Frames(1);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"absolute", "/B/Far"}, {"self", "/A/Me"},
      {"child", "/A/Me/Kid"}, {"grandchild", "/A/Me/Kid/Grandkid"},
      {"parent", "/A"},       {"sibling", "/A/Sibling"},
      {"cousin", "/B/Far"},   {"uncle", "/B"},
  };
  // The probes share one object, so its path cannot tell them apart and their labels have to.
  std::map<std::string, Probe*> byLabel;
  for (Probe* p : engine->FindComponents<Probe>())
    byLabel[p->label] = p;
  for (const auto& [label, path] : expected) {
    SCOPED_TRACE(label);
    // Asks count first, because operator[] would add a null pointer for a missing label, and the
    // next line would follow it.
    ASSERT_TRUE(byLabel.count(label)) << log->Texts(LogLevel::Error).front();
    ASSERT_TRUE(byLabel[label]->target);
    EXPECT_EQ(byLabel[label]->target->Path(), path);
  }
}

TEST_F(SceneReferences, RootObjectsReachEachOtherAndNothingIsAboveThem) {
  struct Case {
    const char* path;
    const char* expected;  // null: the reference is dangling and the scene refused
  };
  // From the root object A, ".." leads to the top of the scene: X can be found from there, but the
  // top is no object itself and has nothing above it. A bare "X" is refused as well, though a root
  // object has that name.
  for (const Case c : {Case{"../X", "/X"}, Case{"../X/Y", "/X/Y"}, Case{"..", nullptr},
                       Case{"../../X", nullptr}, Case{"X", nullptr}}) {
    SCOPED_TRACE(c.path);
    // Each case has a scene list and an engine run of its own, so a refused scene leaves nothing
    // for the next.
    sceneList.clear();
    AddScene("00_refs.json",
             json::array({{{"name", "A"}, {"components", {ProbeJson("a", {{"target", c.path}})}}},
                          {{"name", "X"}, {"children", {{{"name", "Y"}}}}}}));
    Start();
    if (c.expected) {
      ASSERT_NE(Get<Probe>("/A"), nullptr);
      EXPECT_EQ(Get<Probe>("/A")->target->Path(), c.expected);
    } else {
      EXPECT_TRUE(LogHas(LogLevel::Error, std::string("/A: Probe.target: no object at ") + c.path));
      EXPECT_EQ(Find("/A"), nullptr);
    }
    TearDown();
  }
}

// User stands first in the file and names objects that come later, so references can be resolved
// only once the objects of the scene exist.
TEST_F(SceneReferences, TransformComponentAndInterfaceReferences) {
  AddScene(
      "00_refs.json",
      json::array({{{"name", "User"},
                    {"components",
                     {{{"type", "GreetingUser"}, {"greeter", "/Speaker"}},
                      ProbeJson("user", {{"targetTransform", "/Speaker"}, {"peer", "/Other"}})}}},
                   {{"name", "Speaker"}, {"components", {{{"type", "HelloGreeter"}}}}},
                   {{"name", "Other"}, {"components", {ProbeJson("other")}}}}));
  Start();
  auto* user = Get<GreetingUser>("/User");
  ASSERT_NE(user, nullptr);
  ASSERT_TRUE(user->greeter);
  EXPECT_EQ(user->greeter->Greet(), "hello from Speaker");
  auto* probe = Get<Probe>("/User");
  ASSERT_TRUE(probe->targetTransform);
  // Compares addresses, so it must be the transform of that very object and not an equal one.
  EXPECT_EQ(&probe->targetTransform->Object(), Find("/Speaker"));
  ASSERT_TRUE(probe->peer);
  EXPECT_EQ(probe->peer->label, "other");

  // The interface reference empties with the component behind it.
  engine->Destroy(*Find("/Speaker"));
  // The references are checked after a frame has followed the request to destroy the object.
  Frames(1);
  EXPECT_FALSE(user->greeter);
  EXPECT_FALSE(probe->targetTransform);
}

// Mute exists, so the error speaks of a missing component and not of a missing object. Its own
// probe is faultless, yet must leave no entry in the journal.
TEST_F(SceneReferences, InterfaceReferenceToAnObjectWithoutItIsRefused) {
  AddScene("00_refs.json",
           json::array({{{"name", "User"},
                         {"components", {{{"type", "GreetingUser"}, {"greeter", "/Mute"}}}}},
                        {{"name", "Mute"}, {"components", {ProbeJson("mute")}}}}));
  Start();
  EXPECT_TRUE(LogHas(LogLevel::Error,
                     "/User: GreetingUser.greeter: /Mute has no component of the expected type"));
  EXPECT_TRUE(Probe::Journal().empty());
}

TEST_F(SceneReferences, ReferenceIntoTheSceneBeingReplacedIsDangling) {
  // The new scene names an object that only the old scene has; it goes with the old scene, so
  // the reference cannot be kept.
  AddScene("00_old.json", json::array({{{"name", "OnlyOld"}}}));
  AddScene("01_new.json",
           json::array(
               {{{"name", "New"}, {"components", {ProbeJson("new", {{"target", "/OnlyOld"}})}}}}));
  Start();
  engine->LoadScene(1);
  Frames(1);
  EXPECT_TRUE(LogHas(LogLevel::Error, "/New: Probe.target: no object at /OnlyOld"));
  EXPECT_EQ(engine->ActiveScene().Name(), "00_old");
  EXPECT_TRUE(Probe::Journal().empty());
}

// The opposite of the test above: Keeper is persistent and outlives its scene, so the new scene
// may name it although its own file does not contain it.
TEST_F(SceneReferences, ReferenceToAPersistentObjectOfAnEarlierScene) {
  AddScene("00_old.json", json::array({{{"name", "Keeper"}, {"persistent", true}}}));
  AddScene("01_new.json",
           json::array(
               {{{"name", "New"}, {"components", {ProbeJson("new", {{"target", "/Keeper"}})}}}}));
  Start();
  engine->LoadScene(1);
  Frames(1);
  auto* probe = Get<Probe>("/New");
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->target);
  EXPECT_TRUE(probe->target->IsPersistent());
}

}  // namespace
}  // namespace engine::test_support
