/*
 * Loads faulty controller, rig and clip files and checks that the error names the file, the place
 * and the reason, then checks key sampling and clip time on values in memory. The two loading
 * tests write each case over the same anim/case.json and clear the resources before loading, so
 * their cases depend on that order of write, clear and load.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "anim_fixture.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/rig.h"

namespace engine::anim_testing {
namespace {

TEST_F(AnimTest, BadControllerFilesAreRefusedWithWhereAndWhy) {
  struct Case {
    const char* text;
    // A fragment to be found in the error's full text, not the whole of it.
    const char* error;
  };
  const Case cases[] = {
      {R"({"states": []})", "states: expected an array of at least one state"},
      {R"({"states": [{"name": "A", "clip": "missing"}]})",
       "states[0].clip: anim/clips/missing not found"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B",
          "hasExitTime": true}]})",
       "transitions[0].to: no state named B"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A",
          "conditions": [{"parameter": "nope"}]}]})",
       "conditions[0].parameter: no parameter named nope"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
          "transitions": [{"from": "any", "to": "A",
          "conditions": [{"parameter": "f", "mode": "equals", "value": 1}]}]})",
       "\"equals\" does not fit the float parameter f"},
      {R"({"parameters": [{"name": "b", "type": "bool"}],
          "states": [{"name": "A", "speedParameter": "b"}]})",
       "states[0].speedParameter: expected the name of a float parameter"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "a transition needs conditions or an exit time"},
      {R"({"states": [{"name": "A", "clip": "bad"}]})", "tracks.Arm.rotation: [1]: keys must be"},
  };
  // Its second key goes back from 0.5 to 0.1 s. The last case names this clip in a state, so the
  // clip's fault has to surface through loading the controller.
  Write("anim/clips/bad.json",
        R"({"tracks": {"Arm": {"rotation": [[0.5, 0, 0, 0], [0.1, 0, 0, 1]]}}})");
  Make();
  for (const Case& c : cases) {
    Write("anim/case.json", c.text);
    // Every case uses the same asset name, so what an earlier load left under it must be gone
    // before the new text is read.
    engine->GetResources().Clear();
    const Result<AnimatorController*> loaded =
        engine->GetResources().Load<AnimatorController>("anim/case");
    ASSERT_FALSE(loaded) << c.text;
    // The controller's file is expected even where the fault lies in a clip it names.
    EXPECT_EQ(loaded.GetError().file, (assets / "anim" / "case.json").string());
    EXPECT_NE(loaded.GetError().Text().find(c.error), std::string::npos)
        << loaded.GetError().Text();
  }
}

// A rig's or a clip's reader says where in the document the fault is; the loader adds the file.
TEST_F(AnimTest, BadRigAndClipFilesAreRefusedWithTheFileAndThePlace) {
  struct Case {
    // Lets one table hold rigs and clips: the type is passed to Load at run time, which then
    // returns the common Asset pointer.
    std::type_index type;
    const char* text;  // of anim/case.json
    // Path to the fault inside the document, empty when the document as a whole has the wrong
    // shape. Place and reason are compared exactly here, not searched for.
    const char* place;
    const char* what;
  };
  const Case cases[] = {
      {typeid(Rig), R"({"bones": [{"name": "A"}, {"name": "A"}]})", "bones[1]", "A is named twice"},
      {typeid(Rig), R"({"bones": [{"name": "A", "parent": "B"}]})", "bones[0].parent",
       "expected the name of a bone listed before it"},
      {typeid(Rig), R"({"bones": 3})", "", "expected {\"bones\": [...]}"},
      {typeid(AnimationClip), R"({"length": -1})", "length",
       "expected a positive number of seconds"},
      {typeid(AnimationClip), R"({"tracks": {"Arm": {"rotation": [[1, 0, 0, 0], [0, 0, 0, 0]]}}})",
       "tracks.Arm.rotation", "[1]: keys must be in time order"},
      {typeid(AnimationClip), R"({"events": [{"time": 1}]})", "events[0]",
       "expected {\"time\": s, \"operation\": name}"},
  };
  Make();
  const std::string file = (assets / "anim" / "case.json").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("anim/case.json", c.text);
    engine->GetResources().Clear();
    const Result<Asset*> loaded = engine->GetResources().Load(c.type, "anim/case");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.GetError().file, file);
    EXPECT_EQ(loaded.GetError().place, c.place);
    EXPECT_EQ(loaded.GetError().what, c.what);
  }
}

TEST(AnimationClip, SmoothKeysPassThroughEveryKeyAndLoopsWrap) {
  const std::vector<ClipKey> keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {0, 0, 0}}};
  Vector3 v;
  // Smoothing may bend the curve between keys but must still meet each key's value at its time.
  for (float t : {0.0f, 1.0f, 2.0f}) {
    ASSERT_TRUE(SampleKeys(keys, t, true, v));
    EXPECT_FLOAT_EQ(v.x, t == 1.0f ? 10.0f : 0.0f);
  }
  // Without smoothing the value runs straight from 0 to 10, so halfway it is 5.
  SampleKeys(keys, 0.5f, false, v);
  EXPECT_FLOAT_EQ(v.x, 5.0f);
  // With smoothing only the bounds are checked, which leaves the shape of the curve open but rules
  // out overshoot at this point.
  SampleKeys(keys, 0.5f, true, v);
  EXPECT_GT(v.x, 0.0f);
  EXPECT_LT(v.x, 10.0f);
  // A track without keys has nothing to sample, and the result says so.
  EXPECT_FALSE(SampleKeys({}, 0.5f, true, v));

  AnimationClip clip;
  clip.length = 2;
  // Looped, 5 s in a 2 s clip is two full rounds and 1 s more; not looped, the time stops at the
  // clip's end, 2 s.
  EXPECT_FLOAT_EQ(clip.LocalTime(5.0f, true), 1.0f);
  EXPECT_FLOAT_EQ(clip.LocalTime(5.0f, false), 2.0f);
}

}  // namespace
}  // namespace engine::anim_testing
