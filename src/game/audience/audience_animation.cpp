/*
 * Turns the end of a stage into animator parameters. The Flow methods schedule the matching
 * reaction by name after a random delay; the reaction then sets a win or loss flag and a random
 * variant. The reactions are virtual, so derived spectators add their own changes.
 */
#include "src/game/audience/audience_animation.h"

#include "engine/core/engine.h"
#include "src/game/kick/utils.h"

namespace MyAssets::Scripts::GameScene::Audience {

static const engine::TypeRegistration<AudienceAnimation> audienceAnimationType{
    "AudienceAnimation", [](auto& t) {
      t.Field("animator", &AudienceAnimation::animator);
      // The Flow methods pass these names to Invoke as strings, so a renamed operation must be
      // renamed there too.
      t.Operation("WinAnimation", &AudienceAnimation::WinAnimation);
      t.Operation("LoseAnimation", &AudienceAnimation::LoseAnimation);
      t.Operation("WinAnimationFlow", &AudienceAnimation::WinAnimationFlow);
      t.Operation("LoseAnimationFlow", &AudienceAnimation::LoseAnimationFlow);
    }};

engine::Animator& AudienceAnimation::Anim() const {
  return Required(animator, "AudienceAnimation", "animator");
}

void AudienceAnimation::OnFirstFrame() {
  // Replaces a value given by the scene data; derived classes rely on this having run before they
  // use Anim().
  animator = Object().GetComponent<engine::Animator>();
}

void AudienceAnimation::WinAnimationFlow() {
  Invoke("WinAnimation", GetEngine().GetRandom().Range(0.0f, 0.3f));
}

void AudienceAnimation::LoseAnimationFlow() {
  Invoke("LoseAnimation", GetEngine().GetRandom().Range(0.0f, 0.3f));
}

void AudienceAnimation::WinAnimation() {
  Anim().SetBool(IsWin, true);
  // The whole-number Range leaves out its upper end: the variants are 0 to 4 here and 0 to 3 for a
  // loss.
  Anim().SetInteger(WinAnim, GetEngine().GetRandom().Range(0, 5));
}

void AudienceAnimation::LoseAnimation() {
  Anim().SetBool(IsLose, true);
  Anim().SetInteger(LoseAnim, GetEngine().GetRandom().Range(0, 4));
}

}  // namespace MyAssets::Scripts::GameScene::Audience
