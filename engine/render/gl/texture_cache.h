#pragma once
// GL textures: pictures from the assets by path, and pictures made at run time (text).
#include <map>
#include <string>

#include "engine/render/gl/gl_api.h"

struct SDL_Surface;

namespace engine {

class Log;

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;  // pixels
};

// Uploads a surface (any format) as an RGBA texture; the caller owns the id.
Texture UploadSurface(const Gl& gl, SDL_Surface* surface, bool mipmaps);

class SpriteCache {
 public:
  SpriteCache(const Gl& gl, Log& log, std::string assetsDir)
      : gl(gl), log(log), assetsDir(std::move(assetsDir)) {}
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;
  ~SpriteCache();

  // The picture at a path under the assets ("ui/title.png"); null when it cannot be read (logged
  // once).
  const Texture* Get(const std::string& path);

 private:
  const Gl& gl;
  Log& log;
  std::string assetsDir;
  std::map<std::string, Texture> textures;  // id 0: failed
};

}  // namespace engine
