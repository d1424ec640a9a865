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
  // Where the record lies in the resources: "ScriptableObjects/<ClassName>".
  static std::string Path() { return std::string("ScriptableObjects/") + T::kClassName; }

  static T* Instance() {
    if (T* cached = m_Instance.Get())
      return cached;
    engine::Engine* engine = engine::Engine::Current();
    const std::string path = Path();
    if (!engine)
      return nullptr;
    std::string error;
    T* loaded =
        static_cast<T*>(engine->GetResources().Load(std::type_index(typeid(T)), path, error));
    m_Instance = loaded;
    // "<path> not found" for a missing file; for a file that is there but refused, its name and
    // what is wrong with it.
    if (!loaded)
      engine->GetLog().Error(error);
    return loaded;
  }

 private:
  static inline engine::Ref<T> m_Instance;
};
