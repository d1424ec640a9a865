#include "engine/render/gl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/gl/mip_chain.h"

namespace engine {

Texture UploadSurface(const Gl& gl, SDL_Surface* surface, bool mipmaps) {
  Texture texture;
  // Pictures without alpha (most PNGs here) go up as they are; others through one conversion.
  const bool rgb =
      surface->format->format == SDL_PIXELFORMAT_RGB24 && surface->pitch == surface->w * 3;
  SDL_Surface* rgba =
      rgb ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba)
    return texture;
  gl.GenTextures(1, &texture.id);
  gl.BindTexture(GL_TEXTURE_2D, texture.id);
  // ABGR8888 rows are 4-byte aligned, so their pitch is width * 4; RGB24 rows are packed.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, rgb ? 1 : 4);
  const GLint internalFormat = rgb ? GL_RGB8 : GL_RGBA8;
  const GLenum format = rgb ? GL_RGB : GL_RGBA;
  gl.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, rgba->w, rgba->h, 0, format, GL_UNSIGNED_BYTE,
                rgba->pixels);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    // Each level is made from the one above, then that one is let go: one extra level is held
    // at a time.
    const int channels = rgb ? 3 : 4;
    MipLevel level = HalvePicture(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                  rgba->pitch, channels);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLint index = 1; !level.pixels.empty(); ++index) {
      gl.TexImage2D(GL_TEXTURE_2D, index, internalFormat, level.width, level.height, 0, format,
                    GL_UNSIGNED_BYTE, level.pixels.data());
      level = HalvePicture(level.pixels.data(), level.width, level.height, level.width * channels,
                           channels);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  texture.width = rgba->w;
  texture.height = rgba->h;
  if (rgba != surface)
    SDL_FreeSurface(rgba);
  return texture;
}

SpriteCache::~SpriteCache() {
  for (auto& [path, texture] : textures) {
    if (texture.id)
      gl.DeleteTextures(1, &texture.id);
  }
}

const Texture* SpriteCache::Get(const std::string& path) {
  auto it = textures.find(path);
  if (it == textures.end()) {
    Texture texture;
    if (!Resources::IsSafePath(path)) {
      log.Error("sprite " + path + ": not a path inside the assets");
    } else if (SDL_Surface* surface = IMG_Load((assetsDir + "/" + path).c_str())) {
      texture = UploadSurface(gl, surface, true);
      SDL_FreeSurface(surface);
    } else {
      log.Error(assetsDir + "/" + path + ": not a picture that can be read (" + IMG_GetError() +
                "); the image is drawn without it");
    }
    it = textures.emplace(path, texture).first;
  }
  return it->second.id ? &it->second : nullptr;
}

}  // namespace engine
