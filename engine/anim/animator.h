#pragma once
// Plays a controller's state machines on a figure's bones. Game code drives it through named
// parameters (booleans, integers, floats, triggers); every animation update (the frame's
// animation phase) it takes the transitions whose conditions hold, advances the states'
// clips, tells the state behaviours, writes the bones' local poses and carries out a target
// match. A disabled animator writes nothing, so the bones stay where physics or code put them.
// While one state poses a figure alone, a bone is written only when its pose changes: one that
// something else moves meanwhile stays moved until its own track moves it again.
//
// Scene fields: `controller` (a controller's resource path), `rig` (a rig's resource path; without
// one the bones' poses at start are their rest poses) and `applyRootMotion` (clips carry no root
// motion; kept for scene data).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/body_part.h"
#include "engine/anim/rig.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  Ref<AnimatorController> controller;
  Ref<Rig> rig;
  bool applyRootMotion = false;

  // The identifier of a parameter or state name; the same for the same name everywhere.
  static int StringToHash(const std::string& name);

  // Parameters by name or identifier. An unknown name, or one of another type, is logged once
  // per name (per controller) and changes nothing; getters then give false, 0 or 0.
  void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(const std::string& name) { return GetBool(StringToHash(name)); }
  bool GetBool(int id);
  void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(const std::string& name) { return GetInteger(StringToHash(name)); }
  int GetInteger(int id);
  void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(const std::string& name) { return GetFloat(StringToHash(name)); }
  float GetFloat(int id);
  // A trigger stays set until a transition that tests it is taken, or until reset.
  void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  bool HasParameter(const std::string& name);

  // The state now playing on a layer (during a cross-fade, the one faded out), and the one being
  // faded in, if any.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0);
  AnimatorStateInfo GetNextStateInfo(int layer = 0);
  bool IsInTransition(int layer = 0);
  int LayerCount();
  // Jumps to a state at once, without a cross-fade; an unknown state is logged and ignored.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);

  // The scene object of a bone by name, or of a body part; null when the figure has none.
  Transform* FindBone(const std::string& name);
  Transform* GetBoneTransform(BodyPart part);

  // Moves the animated object over the window [startNormalizedTime, targetNormalizedTime] of the
  // base layer's state so that `part` reaches `position` and `rotation` (world) by the window's
  // end, by the mask's weights. The match ends at the window's end or when the state changes; a
  // call while one runs retargets it.
  void MatchTarget(BodyPart part, const Vector3& position, const Quaternion& rotation,
                   const MatchTargetWeightMask& weights, float startNormalizedTime,
                   float targetNormalizedTime = 1);
  void MatchTarget(const std::string& bone, const Vector3& position, const Quaternion& rotation,
                   const MatchTargetWeightMask& weights, float startNormalizedTime,
                   float targetNormalizedTime = 1);
  bool IsMatchingTarget() const;
  // Ends a running match, first bringing the part all the way when `completeMatch`.
  void InterruptMatchTarget(bool completeMatch = true);

  // One animation update of `seconds`; the animation system calls it for every active, enabled
  // animator.
  void Advance(float seconds);

  void OnCreated() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
