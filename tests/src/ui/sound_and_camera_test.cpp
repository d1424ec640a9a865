// Sound effects, the interface camera's confetti and the field-of-view fitter.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "src/core/settings_assets.h"
#include "src/feedback/sound_effect.h"
#include "src/feedback/sound_manager.h"
#include "src/ui/horizontal_fov_fitter.h"
#include "src/ui/ui_camera_controller.h"
#include "support/game_fixture.h"
#include "support/wav_fixture.h"

using namespace testing_support;

namespace {

// Runs the game on assets that each test can change first: the sound list and scene fields are
// written to disk, Start() then loads them, and two frames let the sound manager and the interface
// camera come up. Files therefore have to be written before Start(). Sounds are judged by how many
// entries the audio history gained, broken assets by the error log, and confetti and camera by the
// state of their objects.
class SoundAndCamera : public GameFixture {
 protected:
  // The base class goes first, as it prepares the asset folder written to here. Of the three
  // sounds, "b" is not in the list; a later test breaks it and lists it itself. Index 1 is left
  // empty on purpose, so the list has a gap between two playable sounds.
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* name : {"a", "b", "c"})
      WriteFile(assets / "sounds" / (std::string(name) + ".wav"), SilentWav());
    WriteFile(
        assets / "ScriptableObjects" / "SoundResourceSO.json",
        R"({"resources": [{"audioClip": "sounds/a"}, {"audioClip": null}, {"audioClip": "sounds/c"}]})");
    SetSceneField("00_startup.json", "UIManager", "isShowSplash", false);
  }
  // Counts since the engine started, so a test that plays more than one sound compares with the
  // count before.
  size_t Played() { return engine->GetSystem<engine::AudioSystem>().History().size(); }
};

// Index 3 is just past the end, -1 before the start and 1 the empty entry: each is skipped in
// silence, without an error in the log. The switch is read at each play, so changing it between
// two calls takes effect at once.
TEST_F(SoundAndCamera, SoundsPlayByIndexUnlessSwitchedOffOrAbsent) {
  Start();
  Frames(2);
  ASSERT_NE(SoundManager::i.Get(), nullptr);
  struct Case {
    int index;
    bool off;
    size_t plays;
  };
  for (const Case c : {Case{0, false, 1}, Case{0, true, 0}, Case{2, false, 1}, Case{3, false, 0},
                       Case{-1, false, 0}, Case{1, false, 0}}) {
    SCOPED_TRACE("index " + std::to_string(c.index) + (c.off ? " off" : ""));
    SaveData::i().isOffSE = c.off;
    const size_t before = Played();
    SoundManager::i->PlayOneShot(c.index);
    EXPECT_EQ(Played() - before, c.plays);
  }
  EXPECT_TRUE(LogTexts("error").empty());
}

// Entries 1 and 2 fail in different ways, one unreadable and one absent, and 0 and 3 around them
// still play, so a failed entry keeps its place and doesn't shift the later indices.
TEST_F(SoundAndCamera, ABrokenOrMissingSoundSilencesOnlyItselfAndIsReportedWithItsFile) {
  WriteFile(assets / "sounds" / "b.wav", "RIFF....not a wave");
  WriteFile(assets / "ScriptableObjects" / "SoundResourceSO.json",
            R"({"resources": [{"audioClip": "sounds/a"}, {"audioClip": "sounds/b"}, )"
            R"({"audioClip": "sounds/gone"}, {"audioClip": "sounds/c"}]})");
  Start();
  Frames(2);
  ASSERT_NE(SoundManager::i.Get(), nullptr);
  for (int index = 0; index < 4; ++index) {
    const size_t before = Played();
    SoundManager::i->PlayOneShot(index);
    EXPECT_EQ(Played() - before, index == 0 || index == 3 ? 1u : 0u) << "sound " << index;
  }
  const std::string record = (assets / "ScriptableObjects" / "SoundResourceSO.json").string();
  const auto errors = LogTexts("error");
  // Counted after the plays: two errors, one for each bad entry, mean that playing an empty one
  // reports nothing more.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], record + ": " + (assets / "sounds" / "b.wav").string() +
                           ": not a PCM WAV file; that reference stays empty");
  EXPECT_EQ(errors[1], record + ": sounds/gone not found; that reference stays empty");
}

TEST_F(SoundAndCamera, ABrokenSoundRecordOrTemplateIsReportedWithItsFileAndReason) {
  struct Case {
    fs::path file;
    std::string text;
    std::string error;  // after the file's name
  };
  const Case cases[] = {
      {assets / "ScriptableObjects" / "SoundResourceSO.json",
       R"({"resources": [{"audioClip": 3}]})",
       ": SoundResourceSO.resources: [0]: audioClip: expected a path"},
      {assets / "System" / "SoundManager.json", "{\"name\": \"SoundManager\",\n  oops}",
       ":2:3: syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    // Each case gets a fresh folder and engine, so the file broken by the one before is whole
    // again.
    TearDown();
    SetUp();
    WriteFile(c.file, c.text);
    Start();
    Frames(2);
    // A broken template may leave no manager at all, while a broken record may leave one that has
    // nothing to play.
    if (SoundManager::i.Get())
      SoundManager::i->PlayOneShot(0);
    const auto errors = LogTexts("error");
    ASSERT_FALSE(errors.empty());
    // Tests for a prefix, so the parser's own wording may follow. In the template ":2:3" points to
    // the "oops": second line, third column, after two spaces.
    EXPECT_EQ(errors[0].rfind(c.file.string() + c.error, 0), 0u) << errors[0];
  }
}

// A floor that knocks when a ball strikes it: a ball dropped onto it is heard, however little of
// its speed is left once it lies there; one dropped from a finger's width is not, nor one that
// rolls fast onto it from the floor next to it, a step higher.
TEST_F(SoundAndCamera, AContactSoundsByHowHardTheBallStrikesNotByHowFastItMoves) {
  Start();
  Frames(2);
  const float y = 20;  // high above the stage's own ground and balls
  struct Case {
    const char* name;
    float drop;   // height of the ball above the knocking floor
    float slide;  // speed along x, starting on the silent floor
    size_t plays;
  };
  // The knocking floor lies 1 cm below `y`, so the balls fall 1.01 m and 2 cm. At 9.81 m/s² they
  // strike with about 4.4 and 0.6 m/s, on either side of the limit of 1.5. The rolling ball falls
  // 1 cm and strikes with about 0.4, although it moves at 5.
  for (const Case c : {Case{"dropped 1 m", 1.0f, 0, 1}, Case{"dropped 1 cm", 0.01f, 0, 0},
                       Case{"rolling on at 5 m/s", 0, 5, 0}}) {
    SCOPED_TRACE(c.name);
    const auto floor = [&](const char* name, float x, float top) -> engine::SceneObject& {
      engine::SceneObject& o = engine->CreateObject(name);
      // The box is 1 high around its centre, so half a unit lower puts its upper face at y + top.
      // With centres at -5 and 5 and a width of 10 the two floors meet at x = 0.
      o.GetTransform().localPosition = {x, y + top - 0.5f, 0};
      o.AddComponent<engine::BoxCollider>().size = {10, 1, 4};
      return o;
    };
    // A step down of 1 cm, so that rolling over the seam cannot catch the knocking floor's edge.
    engine::SceneObject& silent = floor("Silent", -5, 0);
    engine::SceneObject& knocking = floor("Knocking", 5, -0.01f);
    SoundEffect& knock = knocking.AddComponent<SoundEffect>();
    knock.soundIndex = 0;
    knock.playOnContact = true;
    knock.minSpeed = 1.5f;
    const float radius = 0.1f;
    engine::SceneObject& ball = engine->CreateObject("Ball");
    // The ball carries the tag that the floor's sound effect names.
    ball.tag = knock.ballTag;
    // The rolling ball starts 1 m before the seam. In 1.5 s at 5 m/s it gets to x = 6.5 at the
    // most, short of the floor's end at 10.
    ball.GetTransform().localPosition = {c.slide > 0 ? -1.0f : 3.0f, y + radius + c.drop, 0};
    ball.AddComponent<engine::SphereCollider>().radius = radius;
    ball.AddComponent<engine::RigidBody>().SetVelocity({c.slide, 0, 0});
    const size_t before = Played();
    Seconds(1.5);
    // Counted over the whole 1.5 s, so small bounces and the rest that follows must not add a
    // second knock.
    EXPECT_EQ(Played() - before, c.plays);
    // It did come to lie on the knocking floor.
    EXPECT_GT(ball.GetTransform().Position().x, 0.5f);
    EXPECT_NEAR(ball.GetTransform().Position().y, y - 0.01f + radius, 0.005f);
    // The next case builds its floors in the same place, so these have to be gone by then.
    for (engine::SceneObject* o : {&silent, &knocking, &ball})
      engine->Destroy(*o);
    Frames(1);
  }
}

// The second sound neither replaces nor drops the first. After the scene load the pointer is the
// same and the log tells of one creation, so no second manager was made and `i` can be used across
// scenes.
TEST_F(SoundAndCamera, TwoQuickSoundsBothPlayAndTheManagerOutlivesSceneLoads) {
  Start();
  Frames(2);
  SoundManager* manager = SoundManager::i.Get();
  manager->PlayOneShot(0);
  manager->PlayOneShot(2);
  EXPECT_EQ(Played(), 2u);
  engine->LoadScene(1);
  Frames(1);
  EXPECT_EQ(SoundManager::i.Get(), manager);
  SoundManager::i->PlayOneShot(0);
  EXPECT_EQ(Played(), 3u);
  const auto infos = LogTexts("info");
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "Created SoundManager"), 1);
}

TEST_F(SoundAndCamera, ConfettiHonoursTheHideSwitchAndOnlyTheEmittersAndChildrenChangeLayer) {
  Start();
  Frames(2);
  UICameraController* ui = UICameraController::i.Get();
  engine::ParticleSystem* left = ui->confettiL.Get();
  const int confetti = engine->LayerFromName("Confetti");
  // A grandchild keeps its own layer; the emitter and its children are on "Confetti".
  engine::SceneObject& child = engine->CreateObject("Child", &left->GetTransform());
  engine::SceneObject& grandchild = engine->CreateObject("Grandchild", &child.GetTransform());
  // The two children were added after the start, so the step that assigns the layer is run once
  // more. It reaches one level down: the grandchild keeps 0.
  ui->OnFirstFrame();
  EXPECT_EQ(left->Object().layer, confetti);
  EXPECT_EQ(child.layer, confetti);
  EXPECT_EQ(grandchild.layer, 0);

  // The switch stops confetti from being shown, by either call, but not from being hidden: with it
  // on, ShowConfetti(false) at the end still turns both emitters off. Clearing it lets the next
  // PlayConfetti through without a restart.
  DebugSettingSO::Instance(*engine)->hideConfetti = true;
  ui->PlayConfetti();
  EXPECT_FALSE(left->Object().ActiveSelf());
  ui->ShowConfetti(true);
  EXPECT_FALSE(left->Object().ActiveSelf());
  DebugSettingSO::Instance(*engine)->hideConfetti = false;
  ui->PlayConfetti();
  EXPECT_TRUE(left->Object().ActiveSelf());
  EXPECT_TRUE(left->IsPlaying());
  DebugSettingSO::Instance(*engine)->hideConfetti = true;
  ui->ShowConfetti(false);
  EXPECT_FALSE(left->Object().ActiveSelf());
  EXPECT_FALSE(ui->confettiR->Object().ActiveSelf());
}

// With the left emitter empty, both calls have to pass over it and still reach the right one.
TEST_F(SoundAndCamera, ConfettiWithOnlyOneEmitterActsOnIt) {
  SetSceneField("00_startup.json", "UICameraController", "confettiL", nullptr);
  Start();
  Frames(2);
  UICameraController::i->PlayConfetti();
  EXPECT_TRUE(UICameraController::i->confettiR->Object().ActiveSelf());
  UICameraController::i->ShowConfetti(false);
  EXPECT_FALSE(UICameraController::i->confettiR->Object().ActiveSelf());
}

// The horizontal angle is 2 * atan(tan(vertical / 2) * aspect). On the design screen tan(30°) *
// 0.5625 = 0.325, which makes 36 degrees. Going back on 1080 x 2340, 0.325 / 0.4615 = 0.704 gives
// 70.3: a narrower screen needs a taller view, a wider one a flatter.
TEST(HorizontalFOVFitterMath, KeepsTheDesignScreensHorizontalAngle) {
  struct Case {
    float width, height, expected;
  };
  for (const Case c : {Case{1242, 2208, 60.0f}, Case{1080, 2340, 70.3f}, Case{1536, 2048, 46.8f}}) {
    const float horizontal =
        HorizontalFOVFitter::CalcHorizontalFOV(60, HorizontalFOVFitter::CalcAspect(1242, 2208));
    EXPECT_NEAR(horizontal, 36.0f, 0.1f);
    EXPECT_NEAR(HorizontalFOVFitter::CalcVerticalFOV(horizontal, c.width / c.height), c.expected,
                0.1f);
  }
}

TEST_F(SoundAndCamera, TheFitterFollowsTheScreenAndRestoresItsBaseWhenDisabled) {
  Start();
  Frames(2);
  engine::SceneObject* cameraObject = engine->FindObject("/Main Camera");
  ASSERT_NE(cameraObject, nullptr);
  auto* camera = cameraObject->GetComponent<engine::Camera>();
  auto* fitter = cameraObject->GetComponent<HorizontalFOVFitter>();
  engine->SetScreenSize(1080, 2340);
  Frames(1);
  EXPECT_NEAR(camera->fieldOfView, 70.3f, 0.1f);
  // Disabling writes the base angle back; otherwise the camera would keep the 70.3 of the narrow
  // screen.
  fitter->_isDisable = true;
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  // Camera and base move to 50 together, and the disabled fitter has to leave it there. Were it
  // still fitting, this screen would turn 50 into about 59.
  camera->fieldOfView = 50;
  fitter->_baseFieldOfView = 50;
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
}

}  // namespace
