// What `stadium --check` asks of the game's files beyond loading: the records and the template
// the game loads by path, stages that can end both ways, and sound indexes the sound record has.
#include <string>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/type_table.h"
#include "engine/io/file_check.h"
#include "engine/io/object_template.h"
#include "src/core/settings_assets.h"
#include "src/cup/collidable_cup_generator_0.h"
#include "src/cup/goal_cup.h"
#include "src/cup/ground.h"
#include "src/cup/stuck_ball_fail.h"
#include "src/game/goals/goal_object.h"
#include "src/game/goals/lose.h"
#include "src/game/goals/no_shot_timeout.h"
#include "src/game/runner/clear_area.h"
#include "src/game/runner/collision_to_block_action.h"
#include "src/ui/clear_coin_reward.h"

namespace {

using engine::CheckedScene;
using engine::FileCheck;

template <class T>
void CheckSettings(FileCheck& check) {
  if (const engine::ComponentType* type = engine::TypeTable::Instance().Find(typeid(T)))
    check.CheckRecord(*type, T::Path());
}

void CheckLoadedByPath(FileCheck& check) {
  CheckSettings<StageSettingSO>(check);
  CheckSettings<SoundResourceSO>(check);
  CheckSettings<VibrateSettingSO>(check);
  CheckSettings<DebugSettingSO>(check);
  CheckSettings<TemplatePropertySO>(check);
  CheckSettings<CoinSettingSO>(check);
  // Made by the engine's start-up hook (SoundManager::Init).
  check.Load<engine::ObjectTemplate>("System/SoundManager");
}

template <class T>
bool Holds(const CheckedScene& scene) {
  return !scene.Components<T>().empty();
}

// Whether a copy of the template would hold a component of the type named.
bool TemplateHolds(FileCheck& check, const engine::Json& description, const std::string& type,
                   int depth = 0) {
  if (!description.is_object() || depth > 64)
    return false;
  if (description.contains("template") && description["template"].is_string()) {
    auto* inner = check.Load<engine::ObjectTemplate>(description["template"].get<std::string>());
    if (inner && TemplateHolds(check, inner->Description(), type, depth + 1))
      return true;
  }
  for (const char* key : {"components", "children"}) {
    if (!description.contains(key) || !description[key].is_array())
      continue;
    for (const engine::Json& entry : description[key]) {
      if ((entry.is_object() && entry.value("type", engine::Json()) == type) ||
          TemplateHolds(check, entry, type, depth + 1))
        return true;
    }
  }
  return false;
}

// A cup row's goal cup is made at run time, from the generator's template.
bool MakesGoalCup(FileCheck& check, const CheckedScene& scene) {
  for (auto* generator : scene.Components<CollidableCupGenerator_0>()) {
    if (const engine::ObjectTemplate* goal = generator->goalObj.Get();
        goal && TemplateHolds(check, goal->Description(), "GoalCup"))
      return true;
  }
  return false;
}

// A stage needs something that clears it and something that fails it, or it runs for ever one
// way. The start-up scene (index 0) is no stage.
void CheckStageEnds(FileCheck& check, const CheckedScene& scene) {
  if (scene.buildIndex == 0)
    return;
  namespace Goal = MyAssets::Scripts::GameScene::Goal;
  const bool clears = Holds<Goal::GoalObject>(scene) || Holds<GoalCup>(scene) ||
                      Holds<ClearArea>(scene) || MakesGoalCup(check, scene);
  const bool fails = Holds<MyAssets::Scripts::GameScene::Lose::Lose>(scene) ||
                     Holds<NoShotTimeout>(scene) || Holds<Ground>(scene) ||
                     Holds<StuckBallFail>(scene) || Holds<CollisionToBlockAction>(scene);
  if (!clears) {
    check.Problem(scene.file +
                  ": stage: no goal: nothing clears it (a GoalObject or one of its kinds, a "
                  "GoalCup or a cup generator's goal that holds one, a ClearArea)");
  }
  if (!fails) {
    check.Problem(scene.file +
                  ": stage: no way to fail: nothing fails it (a Lose, a NoShotTimeout, a Ground, "
                  "a StuckBallFail, a CollisionToBlockAction)");
  }
}

// The fields that name a sound by its index in SoundResourceSO.resources (-1 plays none):
// SoundEffect's and TapSound's soundIndex, the runner's jumpSound, every kick's kickSound.
const char* const kSoundIndexFields[] = {"soundIndex", "jumpSound", "kickSound"};

void CheckSoundIndexes(FileCheck& check, const CheckedScene& scene) {
  auto* sounds = check.Load<SoundResourceSO>(SoundResourceSO::Path());
  if (!sounds)
    return;
  const int count = static_cast<int>(sounds->resources.size());
  for (engine::Component* c : scene.Components<engine::Component>()) {
    const engine::ComponentType* type = engine::TypeTable::Instance().Find(typeid(*c));
    if (!type)
      continue;
    for (const char* name : kSoundIndexFields) {
      const engine::FieldInfo* field = type->FindField(name);
      if (!field || !field->write)
        continue;
      engine::Json value;
      field->write(type->self(*c), value);
      if (!value.is_number_integer())
        continue;
      const long long index = value.get<long long>();
      if (index >= -1 && index < count)
        continue;
      check.Problem(scene.file + ": " + c->Object().Path() + ": " + type->name + "." + name + ": " +
                    std::to_string(index) + " is no sound: " + SoundResourceSO::Path() + " has " +
                    std::to_string(count) + " (0 to " + std::to_string(count - 1) +
                    ", or -1 for none)");
    }
  }
}

const bool kRules = [] {
  auto& rules = engine::FileCheckRules::Instance();
  rules.AddAssetRule(&CheckLoadedByPath);
  rules.AddSceneRule(&CheckStageEnds);
  rules.AddSceneRule(&CheckSoundIndexes);
  return true;
}();

}  // namespace
