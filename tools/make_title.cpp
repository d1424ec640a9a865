// Draws the splash screen's title picture: a floodlit stadium at dusk with a ball on the spot and
// the game's name over it, saved as a PNG.
//
//   make_title OUTPUT.png BOLD_FONT.ttf
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace {

// Paints an 828 by 1472 image in memory with plain arithmetic per pixel, then writes it out once.
// Draw lays the scene from back to front on a Canvas, so each later shape covers or blends over
// earlier ones. Text then goes on top, and Save turns the floating-point colours into bytes. SDL
// serves for surfaces, glyph rendering and PNG output; no window is opened.
constexpr int kWidth = 828;  // two thirds of the design screen
constexpr int kHeight = 1472;

// Channels run from 0 to 1 and stay as doubles, so repeated blending adds no rounding steps before
// Save.
struct Rgb {
  double r, g, b;
};

// Clamping t keeps the result between a and b, so callers may pass weights outside 0 to 1.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Hex(std::uint32_t v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Smoothstep: flat at both ends, and the edges must differ because their gap is the divisor. With
// edges 0 and 0.5, x = 0.125 gives t = 0.25 and a result of about 0.156.
double Smooth(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

class Canvas {
 public:
  Canvas() : pixels(static_cast<size_t>(kWidth) * kHeight) {}
  // Unchecked row-major access: (2, 1) is element 830. Callers must stay inside the canvas; shapes
  // that may overhang go through Blend, which skips outside pixels.
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  // Blends `color` at coverage `a` (0..1).
  void Blend(int x, int y, const Rgb& color, double a) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0)
      return;
    At(x, y) = Mix(At(x, y), color, a);
  }
  // Measures from pixel centres and fades coverage over one pixel at the rim: full at r - 0.5,
  // half at r, none at r + 0.5. The 2 pixel margin keeps that rim inside the loops.
  void Disc(double cx, double cy, double r, const Rgb& color, double alpha = 1) {
    for (int y = static_cast<int>(cy - r - 2); y <= cy + r + 2; ++y) {
      for (int x = static_cast<int>(cx - r - 2); x <= cx + r + 2; ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        Blend(x, y, color, alpha * std::clamp(r - d + 0.5, 0.0, 1.0));
      }
    }
  }
  // Centres the text across the canvas and around row cy. If rendering fails, the canvas is left
  // unchanged.
  void Text(TTF_Font* font, const char* text, int cy, SDL_Color color, int shadow) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, color);
    if (!s)
      return;
    // On a little-endian machine this format stores bytes as R, G, B, A, which the p[0] to p[3]
    // reads below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    const int x0 = (kWidth - rgba->w) / 2, y0 = cy - rgba->h / 2;
    // The whole shadow is laid before any letter, so no glyph's shadow darkens its neighbour. A
    // shadow of 10 falls 5 right and 10 down; 0 skips that pass.
    for (int pass = shadow > 0 ? 0 : 1; pass < 2; ++pass) {
      const int off = pass == 0 ? shadow : 0;
      for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
          const std::uint8_t* p = row + x * 4;
          const double a = p[3] / 255.0;
          if (pass == 0) {
            Blend(x0 + x + off / 2, y0 + y + off, Hex(0x0a1433), a * 0.55);
          } else {
            Blend(x0 + x, y0 + y, {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0}, a);
          }
        }
      }
    }
    SDL_FreeSurface(rgba);
  }
  bool Save(const char* file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < kHeight; ++y) {
      // Rows step by pitch, not by width * 3, because a surface may pad its rows.
      auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < kWidth; ++x) {
        const Rgb& c = At(x, y);
        row[x * 3 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255));
        row[x * 3 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255));
        row[x * 3 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255));
      }
    }
    const bool ok = IMG_SavePNG(s, file) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  std::vector<Rgb> pixels;
};

void Draw(Canvas& c) {
  const int horizon = static_cast<int>(kHeight * 0.56);
  const int standsTop = horizon - 150;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double fy = static_cast<double>(y) / kHeight;
      // The gradient ends at half height, just above the horizon at 0.56, so the sky is already at
      // its lightest where the stands begin.
      Rgb sky = Mix(Hex(0x0e1f54), Hex(0x3f8be8), Smooth(0.0, 0.5, fy));
      // Floodlight haze from the two top corners.
      for (double lx : {0.12, 0.88}) {
        // Both axes are divided by the width, so the glow stays round. It adds 55% haze at its
        // centre and about 23% at a quarter of the width away.
        const double d = std::hypot(x - lx * kWidth, y - 0.16 * kHeight) / kWidth;
        sky = Mix(sky, Hex(0xfff6d8), 0.55 * std::exp(-d * d * 14));
      }
      c.At(x, y) = sky;
    }
  }
  // Stands: a dark band of seats with a crowd of tiny coloured dots.
  const Rgb crowd[] = {Hex(0xf2c14e), Hex(0xe85d5d), Hex(0xffffff), Hex(0x5dc1e8), Hex(0xf08a3c)};
  // The fixed seed gives the same crowd on each run, provided the order of the next() calls is
  // kept. The shift drops the low bits, which repeat soonest in this kind of generator.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int y = standsTop; y < horizon; ++y) {
    for (int x = 0; x < kWidth; ++x)
      c.At(x, y) = Mix(Hex(0x1b2a4a), Hex(0x2a3b63), (y - standsTop) / 150.0);
  }
  for (int i = 0; i < 1400; ++i) {
    // Centres fall on rows 682 to 815, so the dots stay within the band of rows 674 to 823.
    const double x = next() % kWidth, y = standsTop + 8 + next() % 134;
    c.Disc(x, y, 2.2, crowd[next() % 5], 0.85);
  }
  // The pitch in perspective: stripes that widen towards the viewer, and its white lines.
  for (int y = horizon; y < kHeight; ++y) {
    const double depth = static_cast<double>(y - horizon) / (kHeight - horizon);  // 0 far, 1 near
    // Reciprocal depth makes the stripes widen. The stripe number, floor(z * 1.6), falls from 13
    // at the horizon to 1 at the bottom; stripe 13 is about two rows high, while stripe 1 fills
    // the nearest 32% of the pitch. The 0.12 avoids dividing by zero at the horizon.
    const double z = 1 / (0.12 + depth);
    const bool light = static_cast<int>(std::floor(z * 1.6)) % 2 == 0;
    const Rgb grass = Mix(light ? Hex(0x3dbb5e) : Hex(0x33a852), Hex(0x1f7a3c), 0.35 * (1 - depth));
    for (int x = 0; x < kWidth; ++x)
      c.At(x, y) = grass;
  }
  const double cx = kWidth / 2.0;
  for (int y = horizon; y < kHeight; ++y) {
    const double depth = static_cast<double>(y - horizon) / (kHeight - horizon);
    // The touchlines start at about x = 66 and 762 and soon spread past the canvas, where Blend
    // drops them.
    const double halfWidth = kWidth * (0.42 + 0.9 * depth);
    const double line = 2 + 6 * depth;
    for (double edge : {cx - halfWidth, cx + halfWidth}) {
      for (int x = static_cast<int>(edge - line); x <= edge + line; ++x)
        c.Blend(x, y, Hex(0xf4fff4), 0.8);
    }
  }
  // The centre circle, an ellipse flattened by the perspective.
  const double ey = horizon + (kHeight - horizon) * 0.42, rx = kWidth * 0.34, ry = 120;
  for (int y = static_cast<int>(ey - ry - 8); y <= ey + ry + 8; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Dividing by the radii makes the ellipse the curve d = 1. The line is therefore thicker at
      // the sides, fading over about 10 pixels each way, than at top and bottom, about 4.
      const double d = std::hypot((x - cx) / rx, (y - ey) / ry);
      const double width = 0.035;
      c.Blend(x, y, Hex(0xf4fff4), 0.8 * std::clamp(1 - std::fabs(d - 1) / width, 0.0, 1.0));
    }
  }
  for (int y = horizon; y < kHeight; ++y) {
    for (int x = static_cast<int>(-200); x < kWidth + 200; ++x) {
      // The halfway line, eight rows thick through the circle's centre.
      if (std::fabs(y - ey) < 4)
        c.Blend(x, y, Hex(0xf4fff4), 0.8);
    }
  }
  // The ball on the spot, with its shadow and a few dark patches.
  const double bx = cx, by = ey + 150, br = 92;
  for (int y = static_cast<int>(by + br - 30); y < by + br + 30; ++y) {
    for (int x = static_cast<int>(bx - br * 1.4); x < bx + br * 1.4; ++x) {
      // The shadow is centred on the ball's lowest point and drawn first, so the ball hides much
      // of its upper half.
      const double d = std::hypot((x - bx) / (br * 1.2), (y - (by + br)) / 22.0);
      c.Blend(x, y, Hex(0x0e3a1c), 0.5 * std::clamp(1 - d, 0.0, 1.0));
    }
  }
  for (int y = static_cast<int>(by - br - 2); y <= by + br + 2; ++y) {
    for (int x = static_cast<int>(bx - br - 2); x <= bx + br + 2; ++x) {
      const double dx = (x - bx) / br, dy = (y - by) / br, d = std::hypot(dx, dy);
      if (d > 1.02)
        continue;
      // The square root is the sphere's height at this point, and the other terms light it from
      // the upper left. The centre gets 1.0, pure white. The max guards the rim, where d may
      // slightly exceed 1.
      const double light = std::clamp(
          0.55 + 0.45 * (-dx * 0.4 - dy * 0.7 + std::sqrt(std::max(0.0, 1 - d * d))), 0.0, 1.1);
      c.Blend(x, y, Mix(Hex(0x9aa3b5), Hex(0xffffff), light),
              std::clamp((1 - d) * br + 0.5, 0.0, 1.0));
    }
  }
  // Offsets and radius are fractions of the ball's radius. Each patch must end inside the ball, as
  // nothing clips it: the lower ones reach 0.77 + 0.2 = 0.97.
  const double patches[][3] = {{0, 0, 0.3},
                               {-0.62, -0.38, 0.22},
                               {0.62, -0.38, 0.22},
                               {-0.45, 0.62, 0.2},
                               {0.45, 0.62, 0.2}};
  for (const auto& p : patches)
    c.Disc(bx + p[0] * br, by + p[1] * br, p[2] * br, Hex(0x222a3a), 0.92);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_title OUTPUT.png BOLD_FONT.ttf\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "make_title: %s\n", SDL_GetError());
    return 1;
  }
  // A font handle is opened at one size, so the title and the subtitle each get their own from the
  // same file.
  TTF_Font* big = TTF_OpenFont(argv[2], 140);
  TTF_Font* small = TTF_OpenFont(argv[2], 52);
  if (!big || !small) {
    std::fprintf(stderr, "make_title: %s: %s\n", argv[2], TTF_GetError());
    return 1;
  }
  Canvas canvas;
  Draw(canvas);
  canvas.Text(big, "STADIUM", static_cast<int>(kHeight * 0.25), {255, 255, 255, 255}, 10);
  canvas.Text(small, "ONE TOUCH SPORTS", static_cast<int>(kHeight * 0.25) + 140,
              {255, 214, 74, 255}, 5);
  const bool ok = canvas.Save(argv[1]);
  TTF_CloseFont(big);
  TTF_CloseFont(small);
  TTF_Quit();
  SDL_Quit();
  if (!ok) {
    std::fprintf(stderr, "make_title: cannot write %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  return 0;
}
