#pragma once
// Plays the game's short sound effects by their index in SoundResourceSO, unless the player has
// switched sound effects off. One instance for the whole run, made at start-up from the resource
// "System/SoundManager".
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> i;  // the last one made; empty once it is gone

  engine::Ref<engine::AudioSource> audioSource;

  static void Init(engine::Engine& engine);
  void PlayOneShot(int resourceIndex);

  void OnCreated() override { i = this; }
};
