/*
 * Turns decoded pictures into GL textures and keeps one for each asset path. Find makes a path's
 * entry and asks the reader for its picture. Prepare then polls for the result without blocking,
 * while Get waits for it, and both pass it to Make, which uploads it and counts the change. Id 0
 * stands for no texture throughout. The calls that make or delete textures need the GL context
 * current, the destructor included.
 */
#include "engine/render/gl/texture_cache.h"

#include <chrono>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

Texture UploadSurface(const Gl& gl, SDL_Surface* surface) {
  Texture texture;
  // Pictures without alpha go up as they are; others through one conversion.
  const bool rgb =
      surface->format->format == SDL_PIXELFORMAT_RGB24 && surface->pitch == surface->w * 3;
  // Padded RGB24 is converted too: at width 5, rows of 16 bytes instead of 15 would skew the
  // picture under an alignment of 1.
  SDL_Surface* rgba =
      rgb ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba)
    return texture;
  gl.GenTextures(1, &texture.id);
  gl.BindTexture(GL_TEXTURE_2D, texture.id);
  // ABGR8888 rows are 4-byte aligned, so their pitch is width * 4; RGB24 rows are packed.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, rgb ? 1 : 4);
  gl.TexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, rgba->w, rgba->h, 0,
                rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL's default minifying filter expects mipmaps, and with this single level the texture would be
  // incomplete.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  texture.width = rgba->w;
  texture.height = rgba->h;
  // Only the converted copy is freed; the surface passed in stays the caller's.
  if (rgba != surface)
    SDL_FreeSurface(rgba);
  return texture;
}

Texture UploadLevels(const Gl& gl, const PictureLevels& picture) {
  Texture texture;
  if (picture.levels.empty())
    return texture;
  const bool rgb = picture.channels == 3;
  const GLint internalFormat = rgb ? GL_RGB8 : GL_RGBA8;
  const GLenum format = rgb ? GL_RGB : GL_RGBA;
  gl.GenTextures(1, &texture.id);
  gl.BindTexture(GL_TEXTURE_2D, texture.id);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);  // the levels' rows are packed
  // Level 0 must be the largest and each next one half its size, down to 1x1, or the mipmap filter
  // finds the texture incomplete.
  GLint index = 0;
  for (const MipLevel& level : picture.levels) {
    gl.TexImage2D(GL_TEXTURE_2D, index++, internalFormat, level.width, level.height, 0, format,
                  GL_UNSIGNED_BYTE, level.pixels.data());
  }
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  texture.width = picture.levels.front().width;
  texture.height = picture.levels.front().height;
  return texture;
}

SpriteCache::SpriteCache(const Gl& gl, Log& log, std::string assetsDir)
    : gl(gl), log(log), assetsDir(std::move(assetsDir)) {}

SpriteCache::~SpriteCache() {
  for (auto& [path, sprite] : sprites) {
    if (sprite.texture.id)
      gl.DeleteTextures(1, &sprite.texture.id);
  }
}

SpriteCache::Sprite* SpriteCache::Find(const std::string& path, int width, int height) {
  auto it = sprites.find(path);
  if (it != sprites.end())
    return &it->second;
  // Stored before the path check, so a refused path is found next time and not logged again. The
  // size counts only on this first request.
  Sprite& sprite = sprites[path];
  if (!Resources::IsSafePath(path)) {
    log.Error("sprite " + path + ": not a path inside the assets");
    return &sprite;
  }
  sprite.pending = reader.Read(assetsDir + "/" + path, width, height);
  return &sprite;
}

void SpriteCache::Make(Sprite& sprite, const Result<PictureLevels>& picture) {
  if (!picture) {
    log.Error(picture.GetError().Text() + "; the image is drawn without it");
    return;
  }
  // Reached only with a good picture, so a failed second reading keeps the smaller texture.
  if (sprite.texture.id)
    gl.DeleteTextures(1, &sprite.texture.id);
  sprite.texture = UploadLevels(gl, *picture);
  // GL may reuse a deleted name, so an equal id alone doesn't prove equal contents.
  ++changes;
  sprite.fileWidth = picture->fileWidth;
  sprite.fileHeight = picture->fileHeight;
}

const Texture* SpriteCache::Prepare(const std::string& path, int width, int height) {
  Sprite& sprite = *Find(path, width, height);
  // An empty future must not be waited on; get() empties this one, so it is taken once.
  if (sprite.pending.valid() &&
      sprite.pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Make(sprite, sprite.pending.get());
  }
  if (sprite.drawn || !sprite.texture.id)
    return nullptr;
  sprite.drawn = true;
  return &sprite.texture;
}

void SpriteCache::StartFrame() {
  reader.ReadAsked();
}

const Texture* SpriteCache::Get(const std::string& path, int width, int height) {
  Sprite& sprite = *Find(path, width, height);
  if (sprite.pending.valid())
    Make(sprite, reader.Wait(sprite.pending));
  const Texture& t = sprite.texture;
  // A 512-pixel file read at 128 and drawn at 200 is read again; once at 512, larger drawing just
  // stretches it.
  if (t.id && (width > t.width || height > t.height) &&
      (t.width < sprite.fileWidth || t.height < sprite.fileHeight)) {
    auto reading = reader.Read(assetsDir + "/" + path, 0, 0);
    Make(sprite, reader.Wait(reading));
  }
  sprite.drawn = true;
  return sprite.texture.id ? &sprite.texture : nullptr;
}

}  // namespace engine
