#pragma once
// A burst that marks a hit: the particle systems at and below its object play afresh whenever the
// object is shown or moved to a new place, so moving one effect object to each hit replays it
// there.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class HitEffect : public Component {
 public:
  void OnActivated() override;
  void OnFrame() override;

  // Plays the bursts now, where the object stands.
  void Burst();
  // Moves the effect to `position` (world units) and plays it there, shown if it was hidden.
  void BurstAt(const Vector3& position);

 private:
  Vector3 lastPosition{0, 0, 0};
};

}  // namespace engine
