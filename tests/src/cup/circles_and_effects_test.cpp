// The closing circles, the grading of throws and the effects that answer them.
#include <gtest/gtest.h>

#include <cmath>

#include "cup_scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "src/cup/distance_evaluater_0.h"
#include "src/cup/line_circle_renderer.h"
#include "src/cup/prise_text_view.h"
#include "src/cup/shot_effect_maker_0.h"
#include "src/cup/tapped_effect_maker_0.h"
#include "src/scenery/simple_water.h"

namespace cup_testing {
namespace {

// A close circle from 3 to 1 with its model circle, as the manager starts it, for 2 s.
class Circles : public ::testing::Test {
 protected:
  // The ball is moved far off at x = 50 so that it does not meet the cups. The offset is the time
  // the circle is held at its final size, so a run takes 2 s of shrinking and 0.1 s of holding
  // before it ends.
  void SetUp() override {
    scene.ball->GetTransform().SetPosition({50, 0, 0});
    circle.m_elapedTimeOffset = 0.1f;
    circle.InitLineRenderer({0, 1, 0}, -2, false, {1, 0, 0, 0});  // negative: its absolute value
    circle.ChangeState(AnimationState::Animation);
  }
  float Scale() const { return circle.GetTransform().localScale.x; }
  // Has to be declared before the reference below, because members are initialised in the order of
  // their declaration.
  CupScene scene;
  CloseCircle& circle = *scene.circle;
};

TEST_F(Circles, ShrinksOverItsDurationHoldsThenEnds) {
  EXPECT_FLOAT_EQ(circle.m_duration, 2);
  // A step is 0.02 s, so 50 steps make 1 s. Half way from 3 to 1 the scale is 3 - 2 * 0.5 = 2.
  scene.Step(50);
  EXPECT_NEAR(Scale(), 2, 1e-4) << "after 1 s";
  scene.Step(50);
  EXPECT_NEAR(Scale(), 1, 1e-4) << "at 2 s";
  // Five steps of 0.02 s use up the offset of 0.1 s.
  scene.Step(5);
  EXPECT_NEAR(Scale(), 1, 1e-4) << "held until 2.1 s";
  EXPECT_TRUE(circle.Object().ActiveSelf());
  scene.Step();
  EXPECT_FALSE(circle.Object().ActiveSelf()) << "ended at the first step after 2.1 s";
  EXPECT_FALSE(scene.model->Object().ActiveSelf());
}

TEST_F(Circles, WithoutDisablingItStartsOverAndWithSequentialLoopRunsBack) {
  for (bool sequential : {false, true}) {
    SCOPED_TRACE(sequential);
    circle.doesDisable = false;
    circle.sequenticalLoop = sequential;
    circle.InitLineRenderer({0, 1, 0}, 2, false, {1, 0, 0, 0});
    // 2.1 s are 105 steps, so step 106 is the one that starts the second cycle: at 3 again in a
    // plain loop, at 1 when it runs back.
    scene.Step(106);
    EXPECT_NEAR(Scale(), sequential ? 1 : 3, 1e-4) << "the first step of the second cycle";
    scene.Step(50);
    // Half way through the cycle both directions pass through 2; the next check, at its end, tells
    // them apart again.
    EXPECT_NEAR(Scale(), sequential ? 2 : 2, 1e-4);
    scene.Step(50);
    EXPECT_NEAR(Scale(), sequential ? 3 : 1, 1e-4);
  }
}

TEST_F(Circles, IdleHidesBothUnlessFadingAndAFadeHidesTheCloseCircleAtOnce) {
  // With no fade running, the idle state hides the close circle and its model together.
  circle.ChangeState(AnimationState::Idle);
  EXPECT_FALSE(circle.Object().ActiveSelf());
  EXPECT_FALSE(scene.model->Object().ActiveSelf());

  circle.InitLineRenderer({0, 1, 0}, 2, false, {1, 0, 0, 0});
  bool called = false;
  // The close circle passes the fade on to its model circle and disappears itself.
  circle.FadeOut(0.3f, [&called] { called = true; });
  EXPECT_FALSE(circle.Object().ActiveSelf()) << "hidden in the same call";
  EXPECT_TRUE(scene.model->IsFading());
  EXPECT_TRUE(scene.model->Object().ActiveSelf());
  // 30 steps are 0.6 s, twice the length of the fade.
  scene.Step(30);
  EXPECT_FALSE(scene.model->IsFading());
  EXPECT_FLOAT_EQ(scene.model->LineRenderer()->GetMaterial().color.a, 0);
  EXPECT_FALSE(called) << "the close circle does not fade, nor call back";
}

TEST_F(Circles, ReinitialisingDuringAFadeStopsItAndRestoresTheColour) {
  ModelCircle& model = *scene.model;
  // The colour that the fade starts from, and the one that must be back after it is stopped.
  model.LineRenderer()->GetMaterial().color = {1, 1, 1, 1};
  bool called = false;
  model.FadeOut(1, [&called] { called = true; });
  // 0.2 s into a fade of 1 s, so the line is only partly transparent when it is interrupted.
  scene.Step(10);
  ASSERT_LT(model.LineRenderer()->GetMaterial().color.a, 1);
  // A change of colour during the fade does not replace the remembered one: the check below
  // expects white, not this red.
  model.ChangeColor({1, 0, 0, 0.5f});
  // Called on the close circle, yet it is the model's fade that stops, since initialising one
  // initialises the other.
  circle.InitLineRenderer({0, 1, 0}, 2, false, {1, 0, 0, 0});
  EXPECT_FALSE(model.IsFading());
  EXPECT_EQ(model.LineRenderer()->GetMaterial().color, (engine::Color{1, 1, 1, 1}));
  // 1.2 s, past the point where the fade would have ended and called back.
  scene.Step(60);
  EXPECT_FALSE(called);
}

TEST_F(Circles, TheModelCircleShowsItsFixedSize) {
  ModelCircle& model = *scene.model;
  struct Case {
    float defaultTime, scale;
  };
  // A time of 0.25 gives 1 + 0.25 * (2 - 1) = 1.25. A time of 1 gives the starting size 1, not 2,
  // as a full cycle is back at its start.
  for (const Case& c : {Case{0.25f, 1.25f}, Case{1, 1}}) {
    model.m_from = 1;
    model.m_to = 2;
    model.defaultTime = c.defaultTime;
    model.InitLineRenderer({0, 0, 0}, {1, 0, 0, 0});
    EXPECT_FLOAT_EQ(model.GetTransform().localScale.x, c.scale) << c.defaultTime;
  }
}

TEST_F(Circles, TheLineIsAClosedLoopOf360PointsInTheLocalPlane) {
  circle.m_radius = 2;
  // The points are built from the radius here, so it has to be set first.
  circle.Init();
  const engine::LineRenderer& line = *circle.LineRenderer();
  // Asserted, because the checks below index into the points.
  ASSERT_EQ(line.PositionCount(), 360);
  EXPECT_TRUE(line.loop);
  // Points in local space let the transform's scale set the size of the circle without rebuilding
  // the line.
  EXPECT_FALSE(line.useWorldSpace);
  // One point for each degree, starting at the top and going clockwise: index 90 is at +x and
  // index 180 at the bottom.
  EXPECT_NEAR(glm::distance(line.positions[0], Vector3(0, 2, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(line.positions[90], Vector3(2, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(line.positions[180], Vector3(0, -2, 0)), 0, 1e-5);
}

TEST(LineCircle, PulsesFromStartToEndEverySecond) {
  Engine engine{QuietEngine()};
  SceneObject& o = engine.CreateObject("Pulse");
  o.AddComponent<engine::LineRenderer>();
  // The range and duration are set inside the batch, so the component has them when it starts. The
  // line has its points as soon as the batch ends, before any frame.
  engine.BeginCreationBatch();
  auto& pulse = o.AddComponent<LineCircleRenderer>();
  pulse.m_from = 1;
  pulse.m_to = 2;
  pulse.m_duration = 1;
  engine.EndCreationBatch();
  EXPECT_EQ(o.GetComponent<engine::LineRenderer>()->PositionCount(), 360);
  // 30 frames are half a second, half way from 1 to 2.
  for (int i = 0; i < 30; ++i)
    engine.Frame(1.0f / 60);
  EXPECT_NEAR(o.GetTransform().localScale.x, 1.5f, 0.02f);
  // Frame 61 lies just past the full second, so the scale has jumped back to about 1.02.
  for (int i = 0; i < 31; ++i)
    engine.Frame(1.0f / 60);
  EXPECT_NEAR(o.GetTransform().localScale.x, 1, 0.05f);
}

TEST(Grading, LevelsFromDescendingThresholds) {
  Engine engine{QuietEngine()};
  engine::LogCapture log{engine.GetLog()};
  auto& evaluater = engine.CreateObject("Grades").AddComponent<DistanceEvaluater_0>();
  // The level is the index of the last threshold that is still greater than the error.
  evaluater.priseLevelThresholds = {10, 0.5f, 0.3f, 0.1f};
  struct Case {
    float error;
    int level;
  };
  // The comparison is strict: 0.05 is below 0.1 and gets level 3, while 0.1 itself is only below
  // 0.3 and gets 2. An error of 10 or more is below none of them and still gets level 0.
  for (const Case& c : {Case{0.05f, 3}, Case{0.1f, 2}, Case{0.3f, 1}, Case{0.4f, 1}, Case{0.5f, 0},
                        Case{10, 0}, Case{25, 0}})
    EXPECT_EQ(evaluater.GetPriseLevel(c.error), c.level) << c.error;
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).front(), "0.05") << "each error is logged";
  EXPECT_EQ(evaluater.priseLevelMaxIndex(), 3);
}

// The effects of a level: the evaluator, the shot effect maker on the scene's ball and manager,
// labels on a canvas, and the tap effect on the circles.
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine& e = scene.engine;
    scene.ball->GetTransform().SetPosition({50, 0, 0});
    scene.ball->Object().AddComponent<engine::MeshRenderer>().GetMaterial().color = {1, 1, 1, 1};
    trail = &scene.ball->Object().AddComponent<engine::TrailRenderer>();
    // Starts switched off, so that a burning trail in a test is the work of the shot effect maker.
    trail->SetEnabled(false);
    scene.ball->_trailRenderer = trail;
    // The batch stays open until all references are set, so that no component starts with its
    // links half made.
    e.BeginCreationBatch();
    SceneObject& o = e.CreateObject("Effects");
    evaluater = &o.AddComponent<DistanceEvaluater_0>();
    evaluater->priseLevelThresholds = {10, 0.5f, 0.3f, 0.1f};
    hit = &e.CreateObject("Hit");
    // Hidden at first, so that a throw has to switch it on.
    hit->SetActive(false);
    maker = &o.AddComponent<ShotEffectMaker_0>();
    maker->ball = scene.ball;
    maker->collidableCupManager_0 = scene.manager;
    maker->distanceEvaluater_0 = evaluater;
    maker->effectTransform = &hit->GetTransform();
    maker->colorDuration = 0.1f;
    maker->shotFailColor = {1, 0, 0, 1};
    view = &o.AddComponent<PriseTextView>();
    view->shotEffectMaker = maker;
    view->distanceEvaluater = evaluater;
    // One label for each of the four thresholds, so a level is directly the index of its label.
    for (int i = 0; i < 4; ++i) {
      SceneObject& l = e.CreateObject("Label" + std::to_string(i));
      l.AddComponent<engine::RectTransform>();
      view->priseLabels.emplace_back(&l.AddComponent<engine::Label>());
    }
    tapEffect = &o.AddComponent<TappedEffectMaker_0>();
    tapEffect->collidableObjectManager = scene.manager;
    tapEffect->closeCircle = scene.circle;
    tapEffect->maxDistance = 0.1f;
    // From black at 0 to white at 1, so the colour read back is the error as a fraction of
    // maxDistance.
    tapEffect->tappedGradient.colorKeys = {{{0, 0, 0, 1}, 0}, {{1, 1, 1, 1}, 1}};
    e.EndCreationBatch();
  }
  // The trail can be out in two ways, by being disabled or by having no length in time, and either
  // counts as off.
  bool TrailOn() const { return trail->Enabled() && trail->time > 0; }
  bool LabelShown(int i) const {
    return view->priseLabels[static_cast<size_t>(i)]->Object().ActiveSelf();
  }

  CupScene scene;
  engine::TrailRenderer* trail = nullptr;
  DistanceEvaluater_0* evaluater = nullptr;
  ShotEffectMaker_0* maker = nullptr;
  PriseTextView* view = nullptr;
  TappedEffectMaker_0* tapEffect = nullptr;
  SceneObject* hit = nullptr;
};

TEST_F(Effects, TheFireTrailBurnsFromTheSecondTopGradeInARow) {
  struct Step {
    float distance;
    bool trailOn;
  };
  // Levels 3, 2, 1, 3, 3: nothing, on, off, nothing, on.
  for (const Step& s : {Step{0.05f, false}, Step{0.2f, true}, Step{0.4f, false}, Step{0.05f, false},
                        Step{0.02f, true}}) {
    scene.manager->OnShot(false, s.distance);
    EXPECT_EQ(TrailOn(), s.trailOn) << s.distance;
  }
  // A throw without a tap leaves the run and the trail; a failed one puts the trail out only.
  scene.manager->OnShot(false, -1);
  EXPECT_TRUE(TrailOn());
  EXPECT_EQ(maker->MaxCount(), 2);
  scene.manager->OnShot(true, 10);
  EXPECT_FALSE(trail->Enabled());
  // The count of 2 outlives the failed throw, although the trail itself is out.
  EXPECT_EQ(maker->MaxCount(), 2);
}

TEST_F(Effects, AGoodThrowPlacesTheHitEffectAndShowsItsLabelThatPopsAndFades) {
  // Moved before the throw, since the effect is placed where the ball is at that moment.
  scene.ball->GetTransform().SetPosition({1, 2, 3});
  scene.manager->OnShot(false, 0.05f);
  EXPECT_TRUE(hit->ActiveSelf());
  EXPECT_EQ(hit->GetTransform().Position(), Vector3(1, 2, 3));
  ASSERT_TRUE(LabelShown(3));
  engine::Label& label = *view->priseLabels[3];
  // A quarter of a second in, the label is still growing and fully opaque.
  scene.engine.Frame(0.25f);
  EXPECT_GT(label.Scale().x, 0.3f);
  EXPECT_EQ(label.color, (engine::Color{1, 1, 1, 1}));
  // At 0.75 s in all, it has its full size and has begun to fade.
  for (int i = 0; i < 30; ++i)
    scene.engine.Frame(1.0f / 60);
  EXPECT_EQ(label.Scale(), Vector3(1));
  EXPECT_LT(label.color.a, 1);
  // At 0.95 s the fade is over and the label's object is switched off.
  for (int i = 0; i < 12; ++i)
    scene.engine.Frame(1.0f / 60);
  EXPECT_FALSE(LabelShown(3));
  // No tap, no label; a failed throw shows the worst.
  scene.manager->OnShot(false, -1);
  EXPECT_FALSE(LabelShown(0) || LabelShown(1) || LabelShown(2) || LabelShown(3));
  scene.manager->OnShot(true, 10);
  EXPECT_TRUE(LabelShown(0));
}

TEST_F(Effects, AFailedThrowFlashesTheBallWithTwiceTheColourDurationAsPeriod) {
  scene.manager->OnShot(true, 10);
  engine::Material& material =
      scene.ball->Object().GetComponent<engine::MeshRenderer>()->GetMaterial();
  // A frame of no length lets the flash begin without using up any of its time.
  scene.engine.Frame(0);
  // The colour turns red after 0.1 s, white after 0.2 s and red again after 0.3 s, which makes a
  // period of 0.2 s.
  scene.engine.Frame(0.1f);
  EXPECT_EQ(material.color, (engine::Color{1, 0, 0, 1}));
  scene.engine.Frame(0.1f);
  EXPECT_EQ(material.color, (engine::Color{1, 1, 1, 1}));
  scene.engine.Frame(0.1f);
  EXPECT_EQ(material.color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(Effects, ATapColoursTheCirclesByItsErrorAndFadesTheModel) {
  struct Case {
    float distance;
    float grey;  // the gradient runs from black to white over 0..0.1
  };
  // 0.05 of 0.1 is the middle of the gradient, a grey of 0.5. An error of 0.3 lies beyond
  // maxDistance and stays at the white end.
  for (const Case& c : {Case{0.05f, 0.5f}, Case{0.3f, 1}}) {
    // The tap of the case before has hidden the circle and started a fade, so both are set up
    // anew.
    scene.circle->InitLineRenderer({0, 1, 0}, 1, false, {1, 0, 0, 0});
    // The manager's callback is called directly, so the error is exactly the one in the table.
    scene.manager->onTapped.Call(c.distance);
    const engine::Color model = scene.model->LineRenderer()->GetMaterial().color;
    EXPECT_NEAR(model.r, c.grey, 1e-5) << c.distance;
    EXPECT_NEAR(scene.circle->LineRenderer()->GetMaterial().color.g, c.grey, 1e-5);
    EXPECT_FALSE(scene.circle->Object().ActiveSelf());
    EXPECT_TRUE(scene.model->IsFading());
  }
}

TEST(Water, AGridOfUnitCellsWithItsTrianglesUvAndTangents) {
  Engine engine{QuietEngine()};
  SceneObject& o = engine.CreateObject("Water");
  auto& water = o.AddComponent<SimpleWater>();
  // Two cells by one need 3 * 2 = 6 vertices, and two triangles for each cell make 12 indices.
  water.xSize = 2;
  water.ySize = 1;
  // The grid is built in the first frame, so the sizes have to be set before it.
  engine.Frame(0);
  const engine::Mesh& mesh = *water.Mesh();
  EXPECT_EQ(mesh.name, "Procedural Grid");
  // The filter holds the very mesh the component built, not a copy of it.
  EXPECT_EQ(o.GetComponent<engine::MeshFilter>()->GetMesh().get(), &mesh);
  EXPECT_EQ(mesh.vertices, (std::vector<Vector3>{
                               {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}}));
  // Rows are 3 vertices apart, so the first cell has the corners 0, 1, 3 and 4 and is split along
  // the edge from 1 to 3. The second cell is the same, shifted by one.
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}));
  EXPECT_EQ(mesh.uv.front(), engine::Vector2(0, 0));
  // The coordinates run from 0 to 1 over the whole grid, not over each cell.
  EXPECT_EQ(mesh.uv.back(), engine::Vector2(1, 1));
  for (const engine::Vector4& t : mesh.tangents)
    EXPECT_EQ(t, engine::Vector4(1, 0, 0, -1));
  // Follows from the order of the indices: for 0, 3, 1 the edges are (0, 0, 1) and (1, 0, 0), and
  // their cross product is (0, 1, 0).
  EXPECT_EQ(mesh.normals.front(), Vector3(0, 1, 0)) << "the grid faces up";
}

}  // namespace
}  // namespace cup_testing
