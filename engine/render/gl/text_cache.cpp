/*
 * Turns a text request into a GL texture, rendered through SDL_ttf the first time it is asked for
 * and handed back from the cache after that. Get starts the font library when first needed, takes
 * a font for the size, weight and outline, and uploads the rendered pixels. Fonts stay open until
 * the cache is destroyed, while EndFrame, meant to run once a frame, ages the textures and drops
 * those no longer asked for.
 */
#include "engine/render/gl/text_cache.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/gl/font_library.h"

namespace engine {

namespace {

// A text that cannot be measured counts as 0 wide, so FitOnOneLine leaves it uncut.
int WidthOf(const FontLibrary& ttf, TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return ttf.sizeUtf8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// The text's first line, cut at a character boundary and ended with "…" where it is wider than
// `width` pixels (no cut when width is 0).
std::string FitOnOneLine(const FontLibrary& ttf, TTF_Font* font, const std::string& text,
                         int width) {
  std::string line = text.substr(0, text.find('\n'));
  if (width <= 0 || WidthOf(ttf, font, line) <= width)
    return line;
  const std::string dots = "\u2026";
  while (!line.empty()) {
    // Drop the last UTF-8 character: back over its continuation bytes to its lead byte.
    size_t end = line.size() - 1;
    // Continuation bytes are 10xxxxxx: for "é" (C3 A9), A9 is stepped over and C3 stops the loop,
    // so both bytes go.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
      --end;
    line.resize(end);
    // "Red team" cut back to "Red " becomes "Red…", with no gap before the dots.
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    if (WidthOf(ttf, font, line + dots) <= width)
      return line + dots;
  }
  // Reached when even the dots alone are too wide, so the result can exceed `width`.
  return dots;
}

}  // namespace

TextCache::TextCache(const Gl& gl, Log& log, FontFiles files)
    : gl(gl), log(log), files(std::move(files)) {
  if (this->files.regular.empty()) {
    log.Error(
        "text: no font found (DejaVu Sans from fonts-dejavu-core, or set one in the "
        "settings); the interface is drawn without text");
    reportedMissing = true;
  }
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries)
    gl.DeleteTextures(1, &entry.texture.id);
  if (!ttf)
    return;
  // Fonts must be closed before the library quits; a null is a font that did not open.
  for (auto& [key, font] : fonts) {
    if (font)
      ttf->closeFont(font);
  }
  if (ttf->wasInit())
    ttf->quit();
}

bool TextCache::StartFonts() {
  if (ttf)
    return true;
  if (!HasFont())
    return false;
  const Result<const FontLibrary*> opened = OpenFontLibrary();
  if (!opened) {
    log.Error(opened.GetError().Text() + "; the interface is drawn without text");
    files = {};
    return false;
  }
  if (!(*opened)->wasInit() && (*opened)->init() != 0) {
    log.Error(std::string("text: ") + SDL_GetError() + "; the interface is drawn without text");
    files = {};
    return false;
  }
  // Set only once init has worked, so a non-null `ttf` means the library is ready.
  ttf = *opened;
  return true;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
  const auto key = std::make_tuple(pixelSize, bold, outline);
  auto it = fonts.find(key);
  if (it != fonts.end())
    return it->second;
  const std::string& file = bold ? files.bold : files.regular;
  TTF_Font* font = ttf->openFont(file.c_str(), pixelSize);
  if (!font) {
    if (!reportedMissing)
      log.Error("text: " + file + ": " + SDL_GetError());
    reportedMissing = true;
  } else {
    ttf->setFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0)
      ttf->setFontOutline(font, outline);
  }
  // A null is stored too, so a file that fails is not opened again for the same key.
  fonts.emplace(key, font);
  return font;
}

const Texture* TextCache::Get(const TextRequest& request) {
  if (request.text.empty() || request.pixelSize <= 0 || !StartFonts())
    return nullptr;
  auto key = std::make_tuple(request.text, request.pixelSize, request.bold, request.wrapWidth,
                             request.alignment, request.outline, request.ellipsis);
  auto it = entries.find(key);
  if (it == entries.end()) {
    TTF_Font* font = Font(request.pixelSize, request.bold, request.outline);
    if (!font)
      return nullptr;
    // Alignment is state of the font, which texts of other alignments share, so it is set before
    // each rendering.
    ttf->setFontWrappedAlign(font, request.alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : request.alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
    // White, so that the shader's multiplication by a colour gives the text any tint from one
    // texture.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        request.ellipsis
            ? ttf->renderUtf8Blended(
                  font, FitOnOneLine(*ttf, font, request.text, request.wrapWidth).c_str(), white)
            : ttf->renderUtf8BlendedWrapped(font, request.text.c_str(), white,
                                            static_cast<Uint32>(std::max(0, request.wrapWidth)));
    // A failed rendering is stored with no texture, so it is not repeated each frame.
    Entry entry;
    if (surface) {
      entry.texture = UploadSurface(gl, surface);
      SDL_FreeSurface(surface);
      ++changes;
    }
    it = entries.emplace(std::move(key), entry).first;
  }
  it->second.lastUsed = frame;
  return it->second.texture.id ? &it->second.texture : nullptr;
}

void TextCache::EndFrame() {
  ++frame;
  // A text that changes every frame (a counter) must not pile up textures.
  for (auto it = entries.begin(); it != entries.end();) {
    // Last used in frame 10, a text survives frame 130 and goes at 131; pointers Get returned for
    // it then dangle.
    if (frame - it->second.lastUsed > 120) {
      if (it->second.texture.id) {
        gl.DeleteTextures(1, &it->second.texture.id);
        ++changes;
      }
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
