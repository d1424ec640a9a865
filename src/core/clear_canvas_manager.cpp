/*
 * Runs the two result screens, from the change of screen state to the visible panel. OnStart hooks
 * up the button, hides the panel and keeps the authored subtitle; OnOpen fills in the texts from
 * ShotGrades and queues the panel behind ScreenDelay. The sequence handle pendingShow is shared by
 * opening and closing, so that either can cancel a panel still waiting. On a clear, the stars pop
 * in once the panel is up.
 */
#include "src/core/clear_canvas_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/tween/sequence.h"
#include "engine/tween/value_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "src/core/end_screen_delay.h"
#include "src/core/shot_grades.h"
#include "src/feedback/sound_manager.h"
#include "src/feedback/vibrate_manager.h"
#include "src/ui/ui_camera_controller.h"

void ClearCanvasManager::OnStart() {
  i = this;
  SetScreenAction(ScreenState::Clear);
  if (nextButton)
    nextButton->onClick.AddListener([this] { OnClickNextButton(); });
  ShowScreen(false);
  if (dummyRectangleImage)
    dummyRectangleImage->Object().SetActive(GetEngine().IsDevelopment());
  // Saved because OnOpen overwrites the text; it is the fallback when the grades supply none.
  if (subtitle)
    defaultSubtitle = subtitle->text;
}

namespace {

// Sound indices of SoundResourceSO beside the fanfare (0).
constexpr int kCheerSound = 10;
constexpr int kMissSound = 9;
constexpr int kSparkleSound = 12;
// The lit stars pop in one after another once the panel shows, each with a sparkle.
constexpr float kStarGapSeconds = 0.16f;
// Longer than the gap, so neighbouring pops overlap: the second star starts at 0.16 s, before the
// first ends at 0.3 s.
constexpr float kStarPopSeconds = 0.3f;
// VibrateSettingSO entries: the clear's and the miss's patterns.
constexpr int kClearVibration = 3;
constexpr int kMissVibration = 2;
const engine::Color kStarLit{1.0f, 0.83f, 0.23f, 1};
const engine::Color kStarDim{0.1f, 0.12f, 0.2f, 0.35f};

}  // namespace

void ClearCanvasManager::OnOpen() {
  const float delay = ScreenDelay(GetEngine());
  const ShotGrades& grades = ShotGrades::i();
  const int lit = grades.Stars();
  // The first lit stars get the bright colour. With three stars and lit at 2, indices 0 and 1 are
  // bright and index 2 is dim.
  for (size_t k = 0; k < stars.size(); ++k) {
    if (stars[k])
      stars[k]->color = static_cast<int>(k) < lit ? kStarLit : kStarDim;
  }
  if (subtitle)
    subtitle->text = grades.clearText.empty() ? defaultSubtitle : grades.clearText;
  onCleared.Call();
  // Drops a panel still waiting from an earlier opening, so that it cannot show on the old
  // schedule.
  pendingShow.Kill();
  // The celebration comes first and the panel follows after the delay. Killing the sequence before
  // its first callback cancels both. The count lit is captured by value, so the pops match the
  // colours set above even if the grades change meanwhile.
  pendingShow = engine::MakeSequence(GetEngine())
                    .AppendInterval(0)
                    .AppendCallback([this] {
                      if (UICameraController::i)
                        UICameraController::i->PlayConfetti();
                      if (SoundManager::i) {
                        SoundManager::i->PlayOneShot(0);
                        SoundManager::i->PlayOneShot(kCheerSound);
                      }
                      VibrateManager::Play(GetEngine(), kClearVibration);
                    })
                    .AppendInterval(delay)
                    .AppendCallback([this, lit] {
                      ShowScreen(true);
                      PopStars(lit);
                    })
                    .SetLink(*this);
}

void ClearCanvasManager::PopStars(int lit) {
  starPops.Kill();
  starPops = engine::MakeSequence(GetEngine());
  for (int k = 0; k < static_cast<int>(stars.size()); ++k) {
    engine::Text* star = stars[static_cast<size_t>(k)].Get();
    auto* rect = star ? star->Object().GetComponent<engine::RectTransform>() : nullptr;
    // An empty slot or a star without a rectangle is skipped but keeps its index, leaving a pause
    // in the rhythm.
    if (!rect)
      continue;
    // A dim star stands as it is, also one whose pop an earlier clear left unfinished.
    rect->localScale = {k < lit ? 0.0f : 1.0f, k < lit ? 0.0f : 1.0f, 1};
    if (k >= lit)
      continue;
    // Start times come from the index: 0, 0.16 and 0.32 s for three lit stars. Until its turn a
    // lit star stays at scale 0, and so unseen.
    starPops.InsertCallback(kStarGapSeconds * static_cast<float>(k), [this, rect] {
      if (SoundManager::i)
        SoundManager::i->PlayOneShot(kSparkleSound);
      engine::TweenTo<float>(
          GetEngine(), *this, [] { return 0.0f; },
          [rect](float scale) {
            rect->localScale = {scale, scale, 1};
          },
          1.0f, kStarPopSeconds)
          .SetEase(engine::Ease::OutBack);
    });
  }
  starPops.SetLink(*this);
}

void ClearCanvasManager::OnClose() {
  // Cancelled before hiding; otherwise a waiting callback could bring the panel back after the
  // screen has closed.
  pendingShow.Kill();
  starPops.Kill();
  ShowScreen(false);
  if (UICameraController::i)
    UICameraController::i->ShowConfetti(false);
}

void ClearCanvasManager::OnClickNextButton() {
  ToNextScene();
}

void FailedCanvasManager::OnStart() {
  i = this;
  SetScreenAction(ScreenState::Failed);
  if (restartButton)
    restartButton->onClick.AddListener([this] { OnClickRestartButton(); });
  ShowScreen(false);
  if (subtitle)
    defaultSubtitle = subtitle->text;
}

void FailedCanvasManager::OnOpen() {
  const ShotGrades& grades = ShotGrades::i();
  if (subtitle)
    subtitle->text = grades.failText.empty() ? defaultSubtitle : grades.failText;
  // A stage that took its shot and missed is told so; one never played stays quiet.
  if (grades.Last() && !IsPassing(*grades.Last())) {
    // The miss is heard and felt at once, while the panel below still waits for its delay.
    if (SoundManager::i)
      SoundManager::i->PlayOneShot(kMissSound);
    VibrateManager::Play(GetEngine(), kMissVibration);
  }
  pendingShow.Kill();
  pendingShow = engine::MakeSequence(GetEngine())
                    .AppendInterval(ScreenDelay(GetEngine()))
                    .AppendCallback([this] { ShowScreen(true); })
                    .SetLink(*this);
}

void FailedCanvasManager::OnClose() {
  pendingShow.Kill();
  ShowScreen(false);
}

void FailedCanvasManager::OnClickRestartButton() {
  ReLoadScene();
}

static const engine::TypeRegistration<ClearCanvasManager> clearCanvasManager{
    "ClearCanvasManager", [](auto& t) {
      t.template Base<BaseCanvasManager>();
      t.Field("nextButton", &ClearCanvasManager::nextButton);
      t.Field("dummyRectangleImage", &ClearCanvasManager::dummyRectangleImage);
      t.Field("subtitle", &ClearCanvasManager::subtitle);
      // The order in the scene is the order in which the stars light up and pop.
      t.Field("stars", &ClearCanvasManager::stars);
      t.Operation("OnClickNextButton", &ClearCanvasManager::OnClickNextButton);
    }};

static const engine::TypeRegistration<FailedCanvasManager> failedCanvasManager{
    "FailedCanvasManager", [](auto& t) {
      t.template Base<BaseCanvasManager>();
      // May be left unset, as may the subtitle: the code tests both before use.
      t.Field("restartButton", &FailedCanvasManager::restartButton);
      t.Field("subtitle", &FailedCanvasManager::subtitle);
      t.Operation("OnClickRestartButton", &FailedCanvasManager::OnClickRestartButton);
    }};
