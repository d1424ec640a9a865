#pragma once
// Settings records live in the resources at "ScriptableObjects/<ClassName>" and are loaded on
// first use. Only a loaded asset is cached, so each access to a missing one tries again and logs
// again.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

template <class T>
class SingletonSettingsAsset : public engine::Asset {
 public:
  static T* Instance() {
    if (T* cached = m_Instance.Get())
      return cached;
    engine::Engine* engine = engine::Engine::Current();
    const std::string path = std::string("ScriptableObjects/") + T::kClassName;
    T* loaded = engine ? engine->GetResources().template Load<T>(path) : nullptr;
    m_Instance = loaded;
    if (!loaded && engine)
      engine->GetLog().Error(path + " not found");
    return loaded;
  }

 private:
  static inline engine::Ref<T> m_Instance;
};
