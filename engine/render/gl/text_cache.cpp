#include "engine/render/gl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"

namespace engine {

namespace {

int WidthOf(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// The text's first line, cut at a character boundary and ended with "…" where it is wider than
// `width` pixels (no cut when width is 0).
std::string FitOnOneLine(TTF_Font* font, const std::string& text, int width) {
  std::string line = text.substr(0, text.find('\n'));
  if (width <= 0 || WidthOf(font, line) <= width)
    return line;
  const std::string dots = "\u2026";
  while (!line.empty()) {
    // Drop the last UTF-8 character: back over its continuation bytes to its lead byte.
    size_t end = line.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
      --end;
    line.resize(end);
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    if (WidthOf(font, line + dots) <= width)
      return line + dots;
  }
  return dots;
}

}  // namespace

TextCache::TextCache(const Gl& gl, Log& log, FontFiles files)
    : gl(gl), log(log), files(std::move(files)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log.Error(std::string("text: ") + TTF_GetError());
    this->files = {};
  }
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
  for (auto& [key, font] : fonts) {
    if (font)
      TTF_CloseFont(font);
  }
  if (TTF_WasInit())
    TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
  const auto key = std::make_tuple(pixelSize, bold, outline);
  auto it = fonts.find(key);
  if (it != fonts.end())
    return it->second;
  const std::string& file = bold ? files.bold : files.regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    if (!reportedMissing)
      log.Error("text: " + file + ": " + TTF_GetError());
    reportedMissing = true;
  } else {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0)
      TTF_SetFontOutline(font, outline);
  }
  fonts.emplace(key, font);
  return font;
}

const Texture* TextCache::Get(const TextRequest& request) {
  if (!HasFont() || request.text.empty() || request.pixelSize <= 0)
    return nullptr;
  auto key = std::make_tuple(request.text, request.pixelSize, request.bold, request.wrapWidth,
                             request.alignment, request.outline, request.ellipsis);
  auto it = entries.find(key);
  if (it == entries.end()) {
    TTF_Font* font = Font(request.pixelSize, request.bold, request.outline);
    if (!font)
      return nullptr;
    TTF_SetFontWrappedAlign(font, request.alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : request.alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        request.ellipsis
            ? TTF_RenderUTF8_Blended(
                  font, FitOnOneLine(font, request.text, request.wrapWidth).c_str(), white)
            : TTF_RenderUTF8_Blended_Wrapped(font, request.text.c_str(), white,
                                             static_cast<Uint32>(std::max(0, request.wrapWidth)));
    Entry entry;
    if (surface) {
      entry.texture = UploadSurface(gl, surface);
      SDL_FreeSurface(surface);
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
    if (frame - it->second.lastUsed > 120) {
      if (it->second.texture.id)
        gl.DeleteTextures(1, &it->second.texture.id);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
