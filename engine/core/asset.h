#pragma once
// An asset is something loaded by path from the game's resources (settings records, text, sounds,
// object templates). The engine's resource cache owns it; Refs to it empty when the cache goes.
#include <string>

#include "engine/core/ref.h"

namespace engine {

class Asset : public Destroyable {
 public:
  // The resource path it was loaded from, "ScriptableObjects/DebugSettingSO" for example.
  const std::string& ResourcePath() const { return resourcePath; }

  // Called once after the asset's fields were read from its file.
  virtual void OnLoaded() {}

 private:
  friend class Resources;
  std::string resourcePath;
};

// The text of a file under the resources, for records kept as JSON text.
class TextAsset : public Asset {
 public:
  std::string text;
};

}  // namespace engine
