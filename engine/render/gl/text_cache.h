#pragma once
// Text drawn into textures with SDL_ttf: white glyphs the interface tints. A texture is kept while
// the same text is drawn at the same size, and freed a while after it was last used. The library
// is opened with the first text drawn.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/font_lookup.h"
#include "engine/render/gl/texture_cache.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontLibrary;

struct TextRequest {
  std::string text;
  int pixelSize = 16;
  bool bold = false;
  int wrapWidth = 0;      // pixels; 0 keeps one line per line break
  int alignment = 1;      // 0 left, 1 centre, 2 right, for wrapped lines
  int outline = 0;        // pixels of outline around the glyphs; 0 for the glyphs themselves
  bool ellipsis = false;  // one line, cut with "…" to fit wrapWidth
};

class TextCache {
 public:
  TextCache(const Gl& gl, Log& log, FontFiles files);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  bool HasFont() const { return !files.regular.empty(); }
  // The text's texture, or null (no font, empty text).
  const Texture* Get(const TextRequest& request);
  // Called once a frame: frees textures not used for a while.
  void EndFrame();
  // Counts the textures made and freed: while it stays the same, a texture name given out still
  // holds what it held.
  std::uint64_t Changes() const { return changes; }

 private:
  // Opens the library and starts it the first time; false (logged once) when there is no font or
  // the library cannot be.
  bool StartFonts();
  TTF_Font* Font(int pixelSize, bool bold, int outline);

  struct Entry {
    Texture texture;
    long long lastUsed = 0;
  };
  const Gl& gl;
  Log& log;
  FontFiles files;
  const FontLibrary* ttf = nullptr;  // once opened
  bool reportedMissing = false;
  long long frame = 0;
  std::uint64_t changes = 0;
  std::map<std::tuple<std::string, int, bool, int, int, int, bool>, Entry> entries;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
};

}  // namespace engine
