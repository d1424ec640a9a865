#pragma once
// GL textures: pictures from the assets by path, and pictures made at run time (text).
#include <cstdint>
#include <future>
#include <map>
#include <string>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/picture_reader.h"

struct SDL_Surface;

namespace engine {

class Log;

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;  // pixels
};

// Uploads a surface (any format) as an RGBA texture without mipmaps; the caller owns the id.
Texture UploadSurface(const Gl& gl, SDL_Surface* surface);

// Uploads a picture's levels as a mipmapped texture; the caller owns the id.
Texture UploadLevels(const Gl& gl, const PictureLevels& picture);

class SpriteCache {
 public:
  SpriteCache(const Gl& gl, Log& log, std::string assetsDir);
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;
  ~SpriteCache();

  // Starts reading the picture at a path under the assets ("ui/title.png") for showing at
  // `width` x `height` pixels, unless it is read already: for an image on the screen that does
  // not show yet (faded right out), so that its picture is ready when it does. Once the reading
  // has ended, the texture is made and returned, once: drawn unseen, it has the renderer ready
  // for it too, so the frame on which the image first shows does no more than draw it.
  const Texture* Prepare(const std::string& path, int width, int height);
  // Before a frame's drawing. In the browser, which reads pictures on the page's own thread, the
  // pictures asked for by Prepare on the frames before are read now: a frame that asks for one
  // it does not show yet (the splash's title, faded right out) is on the screen first.
  void StartFrame();
  // The picture for drawing at `width` x `height` pixels, waiting for its reading if need be;
  // null when it cannot be read (logged once). One read smaller than it is now drawn is read
  // again at its own size.
  const Texture* Get(const std::string& path, int width, int height);
  // Counts the textures made: while it stays the same, a texture name given out still holds what
  // it held.
  std::uint64_t Changes() const { return changes; }

 private:
  struct Sprite {
    Texture texture;  // id 0: not made, or failed
    std::future<Result<PictureLevels>> pending;
    int fileWidth = 0, fileHeight = 0;
    bool drawn = false;  // given out for drawing
  };
  // The entry for a path, its reading started when it is new; null for a path outside the
  // assets (logged).
  Sprite* Find(const std::string& path, int width, int height);
  void Make(Sprite& sprite, const Result<PictureLevels>& picture);

  const Gl& gl;
  Log& log;
  std::string assetsDir;
  std::map<std::string, Sprite> sprites;
  std::uint64_t changes = 0;
  // Last, so that it stops before the entries waiting for it go.
  PictureReader reader;
};

}  // namespace engine
