#pragma once
// An animator controller: the parameters an animator is driven by and, per layer, a state machine
// of clips. Loaded from "<path>.json":
//
//   {"parameters": [{"name": "isKicking", "type": "bool", "default": false},
//                   {"name": "MovingSpeed", "type": "float", "default": 1}],
//    "clipFolder": "anim/clips",
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "idle", "loop": true, "sampleRate": 20},
//               {"name": "Kick", "clip": "soccer_kick", "speed": 1.2,
//                "speedParameter": "MovingSpeed", "behaviours": [{"type": "Jump", "start": 0.1}]}],
//    "transitions": [{"from": "Idle", "to": "Kick", "duration": 0.15,
//                     "conditions": [{"parameter": "isKicking", "mode": "true"}]},
//                    {"from": "any", "to": "Win", "conditions": [{"parameter": "isWin"}]},
//                    {"from": "Kick", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
//
// Instead of the top-level states a controller may give "layers": [{"name", "weight",
// "defaultState", "states", "transitions"}]; a layer above the first overrides the bones its
// clips key, by its weight. Condition modes: "true" / "false" (booleans, "true" when left out),
// "equals" / "notEqual" / "greater" / "less" with a "value" (integers; floats take "greater" and
// "less"), and "trigger" (triggers, the default for them). Transition durations are seconds of
// cross-fade; exit times are in normalised time of the state left. A state's "sampleRate" poses
// its figure that many times a second of game time while it plays alone (AnimatorStateDef).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/json_fwd.h"
#include "engine/core/ref.h"

namespace engine {

enum class ParameterType { Bool, Int, Float, Trigger };
const char* ParameterTypeName(ParameterType type);

struct AnimatorParameterDef {
  std::string name;
  int id = 0;  // Animator::StringToHash(name)
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // booleans and triggers 0 or 1, integers whole
};

enum class ConditionMode { True, False, Equals, NotEqual, Greater, Less, Trigger };

struct TransitionCondition {
  int parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::True;
  float value = 0;
};

struct StateBehaviourDef {
  std::string type;                    // a registered state behaviour type
  std::shared_ptr<const Json> fields;  // its fields by name, an object
};

struct AnimatorStateDef {
  std::string name;
  int id = 0;  // Animator::StringToHash(name)
  Ref<AnimationClip> clip;
  float speed = 1;
  int speedParameter = -1;  // a float parameter multiplying the speed, or -1
  bool loop = false;
  // Poses a second of game time while the state plays alone; 0 for a pose every update. Every
  // figure with a rate takes its poses at the same moments (the game clock's steps), so between
  // them its meshes stand still for the renderer. For motion that only sways.
  float sampleRate = 0;
  std::vector<StateBehaviourDef> behaviours;
};

struct AnimatorTransitionDef {
  int from = -1;  // state index, or -1 for any state
  int to = 0;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the state left
  float duration = 0;  // seconds of cross-fade
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;  // in priority order

  int FindState(const std::string& stateName) const;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorLayerDef> layers;  // at least one

  // The index of a parameter by its identifier, or -1.
  int FindParameter(int id) const;

  // Names already warned about by animators of this controller, so each is logged once.
  std::set<std::string>& Warned() const { return warned; }

 private:
  mutable std::set<std::string> warned;
};

}  // namespace engine
