#include "src/feedback/vibrate_manager.h"

#include "engine/core/engine.h"
#include "engine/platform/vibration.h"
#include "engine/tween/value_tweens.h"
#include "src/core/save_data.h"
#include "src/core/settings_assets.h"

void VibrateManager::Play(engine::Engine& engine, int index) {
  if (SaveData::i().isOffVibration)
    return;
  VibrateSettingSO* settings = VibrateSettingSO::Instance(engine);
  if (!settings || index < 0 || index >= static_cast<int>(settings->systemSounds.size()))
    return;
  if (isLimitVibration && !limitTimer.IsActive())
    isLimitVibration = false;
  if (isLimitVibration && index == limitIndex)
    return;
  isLimitVibration = true;
  limitIndex = index;
  limitTimer.Kill();
  // The engine has no time scale and a paused engine takes no input, so game time serves as the
  // real time the window is measured in.
  limitTimer = engine::DelayedCall(engine, limitSec, [] { isLimitVibration = false; });
  const std::vector<int>& pattern = settings->systemSounds[static_cast<size_t>(index)].pattern;
  engine::VibrationSystem& vibration = engine.GetSystem<engine::VibrationSystem>();
  if (pattern.empty())
    vibration.Pulse(static_cast<int>(soundsSec * 1000));
  else
    vibration.Play(pattern);
}
