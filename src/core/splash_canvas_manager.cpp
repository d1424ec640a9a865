/*
 * Plays the splash as one tween sequence and loads the current stage when it completes. OnStart
 * ties the canvas to the Splash state and hides it; OnOpen shows it and builds the sequence.
 */
#include "src/core/splash_canvas_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/tween/sequence.h"
#include "engine/tween/value_tweens.h"
#include "engine/ui/graphic.h"
#include "src/core/stage_trans_manager.h"

void SplashCanvasManager::OnStart() {
  SetScreenAction(ScreenState::Splash);
  ShowScreen(false);
}

void SplashCanvasManager::OnOpen() {
  ShowScreen(true);
  engine::Image* image = splashImage.Get();
  // The stage load hangs on the sequence's end, so splashImage has to be set for the splash to
  // move on.
  if (!image)
    return;
  image->color.a = 0;
  auto alpha = [image] { return image->color.a; };
  auto setAlpha = [image](float a) { image->color.a = a; };
  engine::Engine& engine = GetEngine();
  // Fade in 0.5 s, hold 2 s, fade out 0.5 s: the load follows after about 3 seconds.
  engine::MakeSequence(engine)
      .Append(engine::TweenTo<float>(engine, *image, alpha, setAlpha, 1.0f, 0.5f)
                  .SetEase(engine::Ease::InSine))
      .AppendInterval(2.0f)
      .Append(engine::TweenTo<float>(engine, *image, alpha, setAlpha, 0.0f, 0.5f)
                  .SetEase(engine::Ease::OutSine))
      .OnComplete([this] { StageTransManager::i().ReLoadStage(GetEngine()); })
      .SetLink(*this);
}

static const engine::TypeRegistration<SplashCanvasManager> splashCanvasManager{
    "SplashCanvasManager", [](auto& t) {
      t.template Base<BaseCanvasManager>();
      t.Field("splashImage", &SplashCanvasManager::splashImage);
    }};
