#pragma once
// Settings records live in the resources at "ScriptableObjects/<ClassName>" and are loaded on
// first use, into the resources of the engine asked. Only a loaded asset is kept (by the
// resources, for the engine's life), so each access to a missing one tries again and logs again.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/engine.h"

template <class T>
class SingletonSettingsAsset : public engine::Asset {
 public:
  // Where the record lies in the resources: "ScriptableObjects/<ClassName>".
  static std::string Path() { return std::string("ScriptableObjects/") + T::kClassName; }

  static T* Instance(engine::Engine& engine) {
    engine::Result<T*> loaded = engine.GetResources().Load<T>(Path());
    // "<path> not found" for a missing file; for a file that is there but refused, its name and
    // what is wrong with it.
    if (!loaded) {
      engine.GetLog().Error(loaded.GetError().Text());
      return nullptr;
    }
    return *loaded;
  }
};
