/*
 * Plays a coin's flight as one sequence: jump to the resting place, grow to 1.8 times size, slide
 * to the target, drop to zero scale and call back. `OnStart` has to run first, because `Anim`
 * reads the transform and resting place it stores.
 */
#include "src/ui/coin_get_anim.h"

#include "engine/core/type_table.h"
#include "engine/tween/sequence.h"
#include "engine/tween/value_tweens.h"
#include "engine/ui/rect_transform.h"

void CoinGetAnim::OnStart() {
  rectTransform = Object().GetComponent<engine::RectTransform>();
  if (!rectTransform)
    return;
  rectTransform->localScale = {0, 0, 0};
  startPos = {rectTransform->anchoredPosition.x, rectTransform->anchoredPosition.y, 0};
}

void CoinGetAnim::Anim(std::function<void()> OnComplete) {
  engine::RectTransform* rt = rectTransform.Get();
  // With no transform there is no flight, but the callback still runs, at once, so a caller
  // waiting for it can go on.
  if (!rt) {
    if (OnComplete)
      OnComplete();
    return;
  }
  // Read once per call, so a target that moves during the flight is not followed.
  const engine::Vector2 target = targetRT ? targetRT->anchoredPosition : rt->anchoredPosition;
  engine::Engine& engine = GetEngine();
  const engine::Vector2 rest{startPos.x, startPos.y};
  engine::MakeSequence(engine)
      .AppendCallback([rt, rest] { rt->anchoredPosition = rest; })
      .Append(engine::TweenTo<engine::Vector3>(
          engine, *rt, [rt] { return rt->localScale; },
          [rt](engine::Vector3 s) { rt->localScale = s; }, engine::Vector3{1.8f, 1.8f, 1.8f}, 0.5f))
      .Append(engine::TweenTo<engine::Vector2>(
          engine, *rt, [rt] { return rt->anchoredPosition; },
          [rt](engine::Vector2 p) { rt->anchoredPosition = p; }, target, 0.5f))
      .AppendCallback([rt, OnComplete = std::move(OnComplete)] {
        // Zero scale hides the coin and is also where the next flight's growth starts.
        rt->localScale = {0, 0, 0};
        if (OnComplete)
          OnComplete();
      })
      .SetLink(*rt);
}

static const engine::TypeRegistration<CoinGetAnim> coinGetAnim{
    "CoinGetAnim", [](auto& t) { t.Field("targetRT", &CoinGetAnim::targetRT); }};
