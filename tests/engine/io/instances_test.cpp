/*
 * Checks how scene objects that name a template are expanded into copies of it, and how faults on
 * the way are reported. The fixture writes two templates into the project's assets before each
 * test. A test then adds scene files whose objects refer to them, calls Start, which brings up the
 * first scene, and looks at the object tree, the probes' fields or the error log. One faulty
 * instance is expected to refuse its whole scene, so no object of that scene may appear.
 */
#include <gtest/gtest.h>

#include "engine/core/probe.h"
#include "engine/core/project_fixture.h"

namespace engine::test_support {
namespace {

using json = engine::Json;

// figures/Fan: a probe on the root that names the head below it, a head with a probe of its own,
// and a hat with two probes.
class Instances : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    // The root's position and the probes' values differ from those the instances set, so a check
    // can tell a kept value from an overridden one. The target is a relative path, which lets each
    // copy find its own head. The two probes on Hat make an override by type name ambiguous there.
    WriteAsset(
        "figures/Fan.json",
        json{{"name", "Fan"},
             {"position", {9, 9, 9}},
             {"components", {ProbeJson("fan", {{"speed", 1}, {"target", "./Body/Head"}})}},
             {"children",
              {{{"name", "Body"},
                {"children",
                 {{{"name", "Head"}, {"components", {ProbeJson("head", {{"count", 1}})}}},
                  {{"name", "Hat"}, {"components", {ProbeJson("hat"), ProbeJson("hat")}}}}}}}}}
            .dump(1));
    // Two fans, the second recoloured; a template made of instances.
    WriteAsset("figures/Pair.json",
               json{{"name", "Pair"},
                    {"children",
                     {{{"name", "Left"}, {"template", "figures/Fan"}},
                      {{"name", "Right"},
                       {"template", "figures/Fan"},
                       {"position", {1, 0, 0}},
                       {"overrides", {{"Body/Head", {{"Probe", {{"count", 2}}}}}}}}}}}
                   .dump());
  }
  // Keys in extra replace the ones set here, so a case can spoil the template key itself, as
  // Fan("Fan", {{"template", 3}}) does, and still use this helper.
  static json Fan(const std::string& name, json extra = json::object()) {
    json d = {{"name", name}, {"template", "figures/Fan"}};
    d.update(extra);
    return d;
  }
};

// Fan0 changes pose, children and fields; Fan1 changes nothing; Fan2 sits a level down under an
// ordinary object; Pairs is an instance of a template that holds two instances itself. Override
// keys are paths from the instance's root, with "." for the root. Under each come object keys such
// as tag or active, or a component type with the fields to set.
TEST_F(Instances, CopyTheTemplateWithTheirOwnNamePoseAndOverrides) {
  AddScene(
      "00_stands.json",
      json::array(
          {Fan("Fan0", {{"position", {1, 2, 3}},
                        {"rotation", {0, 90, 0}},
                        {"scale", {2, 2, 2}},
                        {"children", {{{"name", "Seat"}}}},
                        {"overrides",
                         {{".", {{"Probe", {{"speed", 5}}}}},
                          {"Body/Head", {{"Probe", {{"count", 7}}}, {"tag", "Player"}}},
                          {"Body/Hat", {{"active", false}}}}}}),
           Fan("Fan1"),
           {{"name", "Stand"},
            {"children", {Fan("Fan2", {{"overrides", {{"", {{"Probe", {{"flag", true}}}}}}}})}}},
           {{"name", "Pairs"},
            {"template", "figures/Pair"},
            {"overrides", {{"Left/Body/Head", {{"Probe", {{"count", 9}}}}}}}}}));
  Start();
  // If the scene was refused, the lookups below would give null pointers, so the test ends here
  // instead of crashing on one.
  ASSERT_FALSE(LogHas(LogLevel::Error, "00_stands.json"));

  SceneObject* fan0 = Find("/Fan0");
  ASSERT_NE(fan0, nullptr);
  // The instance's position replaces the template's (9, 9, 9) and is not added to it: y is 2, not
  // 11.
  const Transform& t = fan0->GetTransform();
  EXPECT_FLOAT_EQ(t.localPosition.y, 2);
  EXPECT_FLOAT_EQ(t.localScale.x, 2);
  // A turn of 90 degrees about y brings forward from +z to +x. The tolerance allows for rounding
  // in the rotation.
  EXPECT_NEAR(t.Forward().x, 1, 1e-5);
  EXPECT_FLOAT_EQ(Get<Probe>("/Fan0")->speed, 5);
  // Written as ./Body/Head in the template, the target has to land inside this very copy.
  EXPECT_EQ(Get<Probe>("/Fan0")->target->Path(), "/Fan0/Body/Head");
  EXPECT_EQ(Get<Probe>("/Fan0/Body/Head")->count, 7);
  EXPECT_EQ(Find("/Fan0/Body/Head")->tag, "Player");
  EXPECT_FALSE(Find("/Fan0/Body/Hat")->ActiveSelf());
  EXPECT_NE(Find("/Fan0/Seat"), nullptr);

  // An instance without overrides is the template as written, with its own name.
  EXPECT_FLOAT_EQ(Find("/Fan1")->GetTransform().localPosition.x, 9);
  // Fan1 is read after Fan0 from the same template. Finding 1, 1 and an active hat here shows that
  // Fan0's overrides went into its own copy and not into a template shared between them.
  EXPECT_FLOAT_EQ(Get<Probe>("/Fan1")->speed, 1);
  EXPECT_EQ(Get<Probe>("/Fan1")->target->Path(), "/Fan1/Body/Head");
  EXPECT_EQ(Get<Probe>("/Fan1/Body/Head")->count, 1);
  EXPECT_TRUE(Find("/Fan1/Body/Hat")->ActiveSelf());
  EXPECT_EQ(Find("/Fan1/Seat"), nullptr);
  EXPECT_TRUE(Get<Probe>("/Stand/Fan2")->flag);
  EXPECT_EQ(Get<Probe>("/Stand/Fan2")->target->Path(), "/Stand/Fan2/Body/Head");

  // Overrides reach into the instances a template is made of, over the template's own.
  EXPECT_EQ(Get<Probe>("/Pairs/Left/Body/Head")->count, 9);
  // Right keeps the 2 that Pair's own override set, as the scene's override names Left alone.
  EXPECT_EQ(Get<Probe>("/Pairs/Right/Body/Head")->count, 2);
  EXPECT_FLOAT_EQ(Find("/Pairs/Right")->GetTransform().localPosition.x, 1);
  EXPECT_EQ(Probe::EntriesOf("head").size(), Probe::EntriesOf("fan").size());
  // The five fans are Fan0, Fan1, Fan2 and the pair's Left and Right, each with one probe on the
  // root, one on the head and two on the hat. Fan0's hat is inactive, and its two probes have to
  // be among the 20.
  EXPECT_EQ(engine->FindComponents<Probe>(true).size(), 5u * 4);
}

TEST_F(Instances, FaultyInstanceIsRefusedNamingFileObjectAndField) {
  // Loop holds itself as a child, while CycleA reaches CycleB through a child and CycleB leads
  // back through its root. Expanding either would never end, so a name already being expanded has
  // to be noticed.
  WriteAsset(
      "figures/Loop.json",
      json{{"name", "Loop"}, {"children", {{{"name", "Again"}, {"template", "figures/Loop"}}}}}
          .dump());
  WriteAsset(
      "figures/CycleA.json",
      json{{"name", "A"}, {"children", {{{"name", "B"}, {"template", "figures/CycleB"}}}}}.dump());
  WriteAsset("figures/CycleB.json", json{{"name", "B"}, {"template", "figures/CycleA"}}.dump());
  // This is valid JSON with an unregistered component type: the fault lies in the template, but
  // the error must still lead to the instance that uses it.
  WriteAsset("figures/Broken.json",
             json{{"name", "Broken"}, {"components", {{{"type", "NoSuchThing"}}}}}.dump());
  struct Case {
    const char* what;
    json instance;        // the object /New/Fan
    // A bad override path, type or field name is reported at the instance, /New/Fan. A value of
    // the wrong type is reported at the object that would receive it, such as /New/Fan/Body/Head,
    // with the template added in brackets.
    std::string message;  // after "<file>: "
  };
  const auto over = [](const std::string& path, json entry) {
    return Fan("Fan", {{"overrides", {{path, entry}}}});
  };
  const Case cases[] = {
      {"missing template", Fan("Fan", {{"template", "figures/Nobody"}}),
       "/New/Fan: template: figures/Nobody not found"},
      {"template not a path", Fan("Fan", {{"template", 3}}),
       "/New/Fan: template: expected the resource path of a template"},
      {"template leaving the assets", Fan("Fan", {{"template", "../outside"}}),
       "/New/Fan: template: ../outside not found"},
      {"unknown instance key", Fan("Fan", {{"colour", "red"}}),
       "/New/Fan: colour: not a key of an instance"},
      {"override path not in the template", over("Body/Nose", {{"active", false}}),
       "/New/Fan: overrides: Body/Nose: no object at that path in figures/Fan"},
      {"override of an unknown type", over("Body/Head", {{"Nothing", json::object()}}),
       "/New/Fan: overrides: Body/Head: Nothing: not an object key nor a component type"},
      {"override of a component the object lacks", over("Body", {{"Probe", {{"speed", 2}}}}),
       "/New/Fan: overrides: Body: Probe: the object has no component of this type"},
      {"override of one of two components", over("Body/Hat", {{"Probe", {{"speed", 2}}}}),
       "/New/Fan: overrides: Body/Hat: Probe: the object has 2 components of this type"},
      {"override of a field that does not exist", over("Body/Head", {{"Probe", {{"sped", 2}}}}),
       "/New/Fan: overrides: Body/Head: Probe.sped: no such field"},
      {"override entry not an object", over("Body/Head", {{"Probe", 2}}),
       "/New/Fan: overrides: Body/Head: Probe: expected an object of fields"},
      {"override value of the wrong type", over("Body/Head", {{"Probe", {{"count", "many"}}}}),
       "/New/Fan/Body/Head: Probe.count: expected an integer (in an instance of figures/Fan)"},
      {"override of an object key of the wrong type", over("Body/Hat", {{"active", "no"}}),
       "/New/Fan/Body/Hat: active: expected true or false (in an instance of figures/Fan)"},
      {"added children not an array", over(".", {{"children", "Seat"}}),
       "/New/Fan: overrides: .: children: expected an array"},
      {"instance pose of two numbers", Fan("Fan", {{"position", {1, 2}}}),
       "/New/Fan: position: expected an array of 3 numbers (in an instance of figures/Fan)"},
      {"fault in the template itself", Fan("Fan", {{"template", "figures/Broken"}}),
       "/New/Fan: NoSuchThing: unknown component type (in an instance of figures/Broken)"},
      {"template made of itself", Fan("Fan", {{"template", "figures/Loop"}}),
       "/New/Fan: in figures/Loop: /Again: template: figures/Loop is made of itself "
       "(figures/Loop -> figures/Loop)"},
      {"templates made of each other", Fan("Fan", {{"template", "figures/CycleA"}}),
       "/New/Fan: in figures/CycleA: /B: in figures/CycleB: template: figures/CycleA is made of "
       "itself (figures/CycleA -> figures/CycleB -> figures/CycleA)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scene list and the probes' journal outlast a case, so both are emptied first; otherwise
    // LoadScene(1) could pick an earlier case's scene and the journal check could see old entries.
    sceneList.clear();
    Probe::Journal().clear();
    AddScene("00_old.json", json::array({{{"name", "Old"}}}));
    AddScene("01_new.json",
             json::array(
                 {{{"name", "New"}, {"components", {ProbeJson("new")}}, {"children", {c.instance}}},
                  {{"name", "Second"}, {"components", {ProbeJson("second")}}}}));
    Start();
    // The frame lets the requested scene change take place before the checks.
    engine->LoadScene(1);
    Frames(1);
    const std::string file = (assets / "scenes" / "01_new.json").string();
    EXPECT_TRUE(LogHas(LogLevel::Error, file + ": " + c.message))
        << (log->Texts(LogLevel::Error).empty() ? "" : log->Texts(LogLevel::Error).back());
    // Refusal is all or nothing: the old scene stays active, and even the faultless Second leaves
    // no trace in the journal.
    EXPECT_EQ(engine->ActiveScene().Name(), "00_old");
    EXPECT_EQ(Find("/New"), nullptr);
    EXPECT_TRUE(Probe::Journal().empty());
    // Each case gets its own Start and TearDown. The templates are written once before the loop,
    // so TearDown must leave them in place, and it must bear the further call the test framework
    // makes after the test.
    TearDown();
  }
}

// Each file's nesting is bounded by the JSON reader, but a chain of templates each deep in itself
// was not: expanding one ran out of stack and crashed the program.
TEST_F(Instances, ObjectsNestedTooDeepThroughTemplatesAreRefused) {
  // Builds Top with a single line of descendants L0, L1 and so on, and hangs bottom under the
  // last; null means no bottom.
  const auto deep = [](int levels, const json& bottom) {
    json root = {{"name", "Top"}};
    json* at = &root;
    for (int i = 0; i < levels; ++i) {
      (*at)["children"] = json::array({{{"name", "L" + std::to_string(i)}}});
      // The pointer moves to the child just stored. It stays valid because later steps add
      // children below that object and leave the arrays above it alone.
      at = &(*at)["children"][0];
    }
    if (!bottom.is_null())
      (*at)["children"] = json::array({bottom});
    return root.dump();
  };
  // Three templates of 100 levels, one inside the other; two of them still fit.
  WriteAsset("figures/Deep2.json", deep(100, nullptr));
  WriteAsset("figures/Deep1.json", deep(100, {{"name", "Next"}, {"template", "figures/Deep2"}}));
  WriteAsset("figures/Deep0.json", deep(100, {{"name", "Next"}, {"template", "figures/Deep1"}}));
  // Deep1 expands to 202 levels: its root and 100 below, then Deep2's root and 100 below. Deep0
  // puts another 101 on top, which makes 303 and passes the limit of 256 inside Deep2.
  AddScene("00_deep.json", json::array({{{"name", "Two"}, {"template", "figures/Deep1"}},
                                        {{"name", "Three"}, {"template", "figures/Deep0"}}}));
  Start();
  EXPECT_TRUE(LogHas(LogLevel::Error, "/Three: in figures/Deep0: /L0: /L1: "));
  EXPECT_TRUE(
      LogHas(LogLevel::Error,
             "objects nested deeper than 256 levels, templates included (in figures/Deep2)"));
  EXPECT_EQ(Find("/Two"), nullptr);  // the file is refused whole
}

// A template whose root is an instance of the next, and so on: no level of children at all, yet
// as deep to expand.
TEST_F(Instances, AChainOfTemplatesThroughTheirRootsIsRefusedAtTheLimit) {
  // Well above the limit of 256, so the chain is cut off before its plain last template is
  // reached.
  constexpr int kChain = 300;
  for (int i = 0; i < kChain; ++i) {
    // T0 to T298 each name the next one and T299 is an ordinary object. No name comes twice, so
    // the check for templates made of themselves cannot be what stops the expansion.
    const json root = i + 1 < kChain
                          ? json{{"name", "R"}, {"template", "chain/T" + std::to_string(i + 1)}}
                          : json{{"name", "End"}};
    WriteAsset("chain/T" + std::to_string(i) + ".json", root.dump());
  }
  AddScene("00_chain.json", json::array({{{"name", "Chain"}, {"template", "chain/T0"}}}));
  Start();
  // The chain is named by its ends and a count, not by its 256 links.
  const auto errors = log->Texts(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  // The reference points into the local errors, which therefore has to live until the end of the
  // test.
  const std::string& error = errors.back();
  EXPECT_NE(error.find("/Chain: in chain/T0: in chain/T1: in chain/T2: ... "), std::string::npos)
      << error;
  EXPECT_NE(error.find(" more templates ...: in chain/T"), std::string::npos) << error;
  // The text stops before the template's number, so the test does not fix which link the limit
  // falls on.
  EXPECT_NE(error.find(": objects nested deeper than 256 levels, templates included (in chain/T"),
            std::string::npos)
      << error;
  // Written out, 256 links of the form "in chain/T100: " would take more than 3000 characters.
  EXPECT_LT(error.size(), 400u) << error;
  EXPECT_EQ(Find("/Chain"), nullptr);
}

}  // namespace
}  // namespace engine::test_support
