/*
 * A start-up hook builds the manager from its template and marks it persistent, and its creation
 * fills `i`, through which callers play sounds. A request must pass the player's switch, the index
 * range and the presence of a clip and a source; only then is it played and written to the trace.
 */
#include "src/feedback/sound_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/io/object_template.h"
#include "src/core/save_data.h"
#include "src/core/settings_assets.h"

void SoundManager::Init(engine::Engine& engine) {
  engine::Result<engine::ObjectTemplate*> source =
      engine.GetResources().Load<engine::ObjectTemplate>("System/SoundManager");
  // A failed load is logged and leaves `i` empty, so callers must test `i` before use.
  if (!source) {
    engine.GetLog().Error(source.GetError().Text());
    return;
  }
  engine::SceneObject* made = engine::Instantiate(engine, **source, {0, 0, 0}, {1, 0, 0, 0});
  if (!made)
    return;
  engine.MarkPersistent(*made);
  engine.GetLog().Info("Created SoundManager");
}

void SoundManager::PlayOneShot(int resourceIndex) {
  if (SaveData::i().isOffSE)
    return;
  SoundResourceSO* sounds = SoundResourceSO::Instance(GetEngine());
  if (!sounds)
    return;
  // With 5 resources, 0 to 4 pass. The cast comes before the subtraction so that an empty list
  // gives -1, not a huge unsigned number, and refuses every index.
  if (resourceIndex < 0 || resourceIndex > static_cast<int>(sounds->resources.size()) - 1)
    return;
  engine::AudioClip* clip = sounds->resources[resourceIndex].audioClip.Get();
  if (!clip || !audioSource)
    return;
  audioSource->PlayOneShot(*clip);
  GetEngine().GetTrace().Write("sound", {{"index", resourceIndex}});
}

static const engine::TypeRegistration<SoundManager> soundManager{
    "SoundManager", [](auto& t) { t.Field("audioSource", &SoundManager::audioSource); }};

// Initialising this constant runs the lambda, which registers the hook without any other code
// having to call it.
static const bool kSoundManagerStartup = [] {
  engine::StartupHooks::Instance().Add("SoundManager.Init", &SoundManager::Init);
  return true;
}();
