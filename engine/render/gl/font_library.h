#pragma once
// SDL_ttf's entry points that the text cache uses. On the desktop the library (with FreeType,
// HarfBuzz and GLib, which it brings) is opened when the first text is drawn, so a window's start
// (the splash, which has none) neither maps nor searches them; in the browser it is linked in.
#include <SDL_ttf.h>

#include "engine/core/result.h"

namespace engine {

struct FontLibrary {
  int (*init)() = nullptr;
  int (*wasInit)() = nullptr;
  void (*quit)() = nullptr;
  TTF_Font* (*openFont)(const char* file, int pixelSize) = nullptr;
  void (*closeFont)(TTF_Font* font) = nullptr;
  void (*setFontHinting)(TTF_Font* font, int hinting) = nullptr;
  void (*setFontOutline)(TTF_Font* font, int outline) = nullptr;
  void (*setFontWrappedAlign)(TTF_Font* font, int align) = nullptr;
  int (*sizeUtf8)(TTF_Font* font, const char* text, int* width, int* height) = nullptr;
  SDL_Surface* (*renderUtf8Blended)(TTF_Font* font, const char* text, SDL_Color colour) = nullptr;
  SDL_Surface* (*renderUtf8BlendedWrapped)(TTF_Font* font, const char* text, SDL_Color colour,
                                           Uint32 wrapWidth) = nullptr;
};

// The library, opened on the first call (never null), or why it cannot be opened or lacks an entry
// point. It stays open for the rest of the process.
Result<const FontLibrary*> OpenFontLibrary();

}  // namespace engine
