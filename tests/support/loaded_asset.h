#pragma once
// An asset a test needs: loaded through the resource cache, or a test failure naming why not.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources.h"

namespace testing_support {

// The asset of type T at `path`, or null with the Error's text as a failure of the test.
template <class T>
T* LoadedAsset(engine::Resources& resources, const std::string& path) {
  engine::Result<T*> loaded = resources.Load<T>(path);
  if (!loaded) {
    ADD_FAILURE() << loaded.GetError().Text();
    return nullptr;
  }
  return *loaded;
}

}  // namespace testing_support
