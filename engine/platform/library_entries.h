#pragma once
// The entry points of a library opened at run time, for the window's add-ons (the mixer, fonts,
// the picture encoder) that a process loads only once it first needs them: their libraries, and
// those they bring, are neither mapped nor searched before then. The browser links them in.
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <string>

#include "engine/core/result.h"

namespace engine {

// Opens the library `soname` (its ABI, as the program would have been linked against it) for
// good, or says why it cannot, in the words of `what` ("audio", "text").
inline Result<void*> OpenLibrary(const char* soname, const char* what) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return Error{.what = std::string(what) + ": " + dlerror()};
  return handle;
}

// Sets `to` to the library's `name`, or `missing` to the name when it has none.
template <class F>
bool BindEntry(void* library, const char* name, F& to, const char*& missing) {
  to = reinterpret_cast<F>(dlsym(library, name));
  if (!to)
    missing = name;
  return to != nullptr;
}

}  // namespace engine
#endif
