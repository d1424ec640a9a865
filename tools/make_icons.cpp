// Draws the interface's small pictures: the sound and vibration switches, each on and off (the
// off one greyed and crossed out), the coin, and the tutorial's pointing hand, saved as PNGs with
// transparency. With --app, the game's own icon instead: at the sizes a desktop's menu and a
// phone's home screen ask for, a full-bleed one for masks, and the page's favicon.
//
//   make_icons OUTPUT_FOLDER
//   make_icons --app OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

// Every picture is drawn on a square of this many units, whatever its size in pixels.
constexpr int kSize = 256;
constexpr double kPi = 3.14159265358979323846;

struct Rgba {
  double r, g, b, a;
};

Rgba Hex(std::uint32_t v, double a = 1) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
}

using Shape = std::function<bool(double x, double y)>;

// Pixels in image order (y down), straight alpha; `size` pixels a side.
class Picture {
 public:
  explicit Picture(int size = kSize)
      : size(size), pixels(static_cast<size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

  // Covers `shape` (in units of the kSize square) with `color`, each pixel by the share of
  // 4 x 4 samples inside it.
  void Fill(const Shape& shape, const Rgba& color) {
    const double unit = static_cast<double>(kSize) / size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx)
            inside += shape((x + (sx + 0.5) / 4) * unit, (y + (sy + 0.5) / 4) * unit);
        }
        if (inside > 0)
          Over(At(x, y), color, color.a * inside / 16.0);
      }
    }
  }

  bool Save(const std::string& file) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
      return false;
    for (int y = 0; y < size; ++y) {
      auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < size; ++x) {
        const Rgba& c = pixels[static_cast<size_t>(y) * size + x];
        const double channel[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k)
          row[x * 4 + k] =
              static_cast<std::uint8_t>(std::lround(std::clamp(channel[k], 0.0, 1.0) * 255));
      }
    }
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * size + x]; }
  static void Over(Rgba& dst, const Rgba& src, double a) {
    const double outA = a + dst.a * (1 - a);
    if (outA <= 0)
      return;
    auto mix = [&](double s, double d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
  }
  int size;
  std::vector<Rgba> pixels;
};

Shape Disc(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
}

Shape Ring(double cx, double cy, double inner, double outer) {
  return [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy);
    return d >= inner && d <= outer;
  };
}

// A ring's part within `halfAngle` degrees of the direction `towards` (0 right, 180 left).
Shape Arc(double cx, double cy, double radius, double thickness, double towards, double halfAngle) {
  return [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy);
    if (std::fabs(d - radius) > thickness / 2)
      return false;
    double a = std::atan2(y - cy, x - cx) * 180 / kPi - towards;
    a = std::remainder(a, 360.0);
    return std::fabs(a) <= halfAngle;
  };
}

Shape RoundedBox(double x0, double y0, double x1, double y1, double radius) {
  return [=](double x, double y) {
    const double qx = std::max({x0 + radius - x, x - (x1 - radius), 0.0});
    const double qy = std::max({y0 + radius - y, y - (y1 - radius), 0.0});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && std::hypot(qx, qy) <= radius;
  };
}

Shape Without(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape Segment(double ax, double ay, double bx, double by, double width) {
  return [=](double x, double y) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2;
  };
}

Shape Polygon(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
        inside = !inside;
    }
    return inside;
  };
}

const Rgba kPlate = Hex(0xffffff, 0.92);  // the round button under the symbol
const Rgba kOn = Hex(0x2e6bd9);           // the retry button's blue
const Rgba kOff = Hex(0x9aa2b1);
const Rgba kCross = Hex(0xe0413a);

void Plate(Picture& p) {
  p.Fill(Disc(128, 128, 124), kPlate);
}

// A slash from top left to bottom right, with a gap of the plate's colour around it.
void CrossOut(Picture& p) {
  p.Fill(Segment(58, 58, 198, 198, 34), Hex(0xffffff));
  p.Fill(Segment(58, 58, 198, 198, 18), kCross);
}

void Speaker(Picture& p, const Rgba& color, bool waves) {
  p.Fill(RoundedBox(58, 102, 92, 154, 6), color);
  p.Fill(Polygon({{88, 102}, {132, 66}, {132, 190}, {88, 154}}), color);
  if (waves) {
    p.Fill(Arc(132, 128, 30, 12, 0, 48), color);
    p.Fill(Arc(132, 128, 56, 12, 0, 48), color);
  }
}

void Phone(Picture& p, const Rgba& color, bool shaking) {
  p.Fill(Without(RoundedBox(96, 60, 160, 196, 14), RoundedBox(106, 74, 150, 172, 4)), color);
  p.Fill(Disc(128, 184, 5), color);
  if (shaking) {
    for (double side : {0.0, 180.0}) {
      p.Fill(Arc(128, 128, 56, 10, side, 24), color);
      p.Fill(Arc(128, 128, 80, 10, side, 18), color);
    }
  }
}

void Coin(Picture& p) {
  p.Fill(Disc(128, 134, 118), Hex(0xb7790a));  // the edge seen below the face
  p.Fill(Disc(128, 124, 118), Hex(0xf2b51f));
  p.Fill(Ring(128, 124, 92, 104), Hex(0xd18f0c));
  p.Fill(Disc(128, 124, 92), Hex(0xffcf3a));
  std::vector<std::pair<double, double>> star;
  for (int k = 0; k < 10; ++k) {
    const double r = k % 2 == 0 ? 62 : 26, a = (-90 + 36 * k) * kPi / 180;
    star.push_back({128 + r * std::cos(a), 126 + r * std::sin(a)});
  }
  p.Fill(Polygon(star), Hex(0xfff1b0));
  p.Fill(Arc(128, 124, 108, 6, -130, 28), Hex(0xffffff, 0.7));  // a glint on the rim
}

Shape Union(std::vector<Shape> parts) {
  return [parts = std::move(parts)](double x, double y) {
    return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
  };
}

// A hand seen from its back, the index finger pointing up with its tip at (100, 20), the other
// fingers folded, the thumb out to the left, grown by `g` pixels on every side.
Shape HandShape(double g) {
  return Union({
      RoundedBox(82 - g, 12 - g, 118 + g, 150 + g, 18 + g),    // the index finger
      RoundedBox(70 - g, 112 - g, 200 + g, 222 + g, 36 + g),   // the palm
      RoundedBox(114 - g, 100 - g, 148 + g, 150 + g, 17 + g),  // the folded fingers
      RoundedBox(144 - g, 108 - g, 176 + g, 156 + g, 16 + g),
      RoundedBox(172 - g, 120 - g, 202 + g, 164 + g, 15 + g),
      Segment(90, 176, 46, 126, 36 + 2 * g),  // the thumb
  });
}

void Hand(Picture& p) {
  p.Fill(HandShape(14), Hex(0x000000, 0.18));  // a soft rim that reads on any background
  p.Fill(HandShape(7), Hex(0x1c2433));
  p.Fill(HandShape(0), Hex(0xffffff));
  // The knuckle creases and the nail.
  p.Fill(Segment(148, 116, 148, 140, 3), Hex(0xc9d1dc));
  p.Fill(Segment(176, 124, 176, 148, 3), Hex(0xc9d1dc));
  p.Fill(RoundedBox(90, 30, 110, 52, 8), Hex(0xe8edf3));
  p.Fill(RoundedBox(98 - 7, 222, 186 + 7, 252, 8), Hex(0x1c2433));  // the cuff
  p.Fill(RoundedBox(98, 226, 186, 248, 5), Hex(0x2e6bd9));
}

Shape Both(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) && b(x, y); };
}

// A regular pentagon around (cx, cy), a corner pointing `towards` degrees (-90 up).
Shape Pentagon(double cx, double cy, double r, double towards) {
  std::vector<std::pair<double, double>> corners;
  for (int k = 0; k < 5; ++k) {
    const double a = (towards + 72 * k) * kPi / 180;
    corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(std::move(corners));
}

// The game's icon: a ball curling in over a striped pitch. `rounded` gives the desktop's and the
// page's rounded square; without it the pitch fills the square, its ball inside the middle 80 %
// that a phone's icon mask keeps.
void AppIcon(Picture& p, bool rounded) {
  const Shape field = rounded ? RoundedBox(8, 8, 248, 248, 54) : RoundedBox(0, 0, 256, 256, 0);
  p.Fill(field, Hex(0x2b8a3e));
  const Shape stripes = [](double x, double y) { return std::fmod(x + y + 512, 64) < 32; };
  p.Fill(Both(field, stripes), Hex(0x37a34a));
  // The curl the ball came along, thinning and fading away from it.
  for (int k = 0; k < 12; ++k)
    p.Fill(Arc(36, 56, 150, 20 - 1.2 * k, 52 + 4 * k, 2), Hex(0xffffff, 0.9 - 0.06 * k));
  const double cx = 150, cy = 108, r = 64;
  const Rgba ink = Hex(0x1c2433);
  p.Fill(Disc(cx + 4, cy + 8, r + 6), Hex(0x000000, 0.22));  // its shadow on the grass
  p.Fill(Disc(cx, cy, r + 5), ink);
  p.Fill(Disc(cx, cy, r), Hex(0xffffff));
  const Shape ball = Disc(cx, cy, r);
  for (int k = 0; k < 5; ++k) {
    const double a = (-90 + 72 * k) * kPi / 180;
    p.Fill(Segment(cx + 22 * std::cos(a), cy + 22 * std::sin(a), cx + 58 * std::cos(a),
                   cy + 58 * std::sin(a), 5),
           ink);
    p.Fill(
        Both(ball, Pentagon(cx + 72 * std::cos(a), cy + 72 * std::sin(a), 22, -90 + 72 * k + 36)),
        ink);
  }
  p.Fill(Pentagon(cx, cy, 24, -90), ink);
}

// The icons a desktop's menu, a phone's home screen and the page's tab show.
int MakeAppIcons(const std::string& folder) {
  const auto save = [&](const Picture& picture, const std::string& name) {
    const std::string file = folder + "/" + name;
    if (picture.Save(file))
      return true;
    std::fprintf(stderr, "make_icons: cannot write %s: %s\n", file.c_str(), IMG_GetError());
    return false;
  };
  for (const int size : {48, 64, 128, 192, 256, 512}) {
    Picture picture(size);
    AppIcon(picture, true);
    if (!save(picture, "stadium-" + std::to_string(size) + ".png"))
      return 1;
  }
  Picture maskable(512);
  AppIcon(maskable, false);
  if (!save(maskable, "stadium-maskable-512.png"))
    return 1;
  // favicon.ico: a directory of PNG pictures at the sizes a tab and a bookmark use.
  std::vector<std::string> pngs;
  const int icoSizes[] = {16, 32, 48};
  for (const int size : icoSizes) {
    Picture picture(size);
    AppIcon(picture, true);
    const std::string name = ".favicon-" + std::to_string(size) + ".png";
    if (!save(picture, name))
      return 1;
    std::ifstream in(folder + "/" + name, std::ios::binary);
    pngs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove((folder + "/" + name).c_str());
  }
  std::string ico;
  const auto put16 = [&](unsigned v) {
    ico += static_cast<char>(v & 255), ico += static_cast<char>(v >> 8);
  };
  const auto put32 = [&](std::size_t v) {
    put16(static_cast<unsigned>(v & 0xffff));
    put16(static_cast<unsigned>(v >> 16));
  };
  put16(0);
  put16(1);  // an icon
  put16(static_cast<unsigned>(pngs.size()));
  std::size_t offset = 6 + 16 * pngs.size();
  for (std::size_t k = 0; k < pngs.size(); ++k) {
    ico += static_cast<char>(icoSizes[k]);
    ico += static_cast<char>(icoSizes[k]);
    ico += std::string(2, '\0');  // no palette, reserved
    put16(1);                     // colour planes
    put16(32);                    // bits per pixel
    put32(pngs[k].size());
    put32(offset);
    offset += pngs[k].size();
  }
  for (const std::string& png : pngs)
    ico += png;
  std::ofstream out(folder + "/favicon.ico", std::ios::binary);
  out << ico;
  if (!out.flush()) {
    std::fprintf(stderr, "make_icons: cannot write %s/favicon.ico\n", folder.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--app")
    return MakeAppIcons(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER | make_icons --app OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  struct Made {
    const char* name;
    std::function<void(Picture&)> draw;
  };
  const Made made[] = {
      {"sound_on.png",
       [](Picture& p) {
         Plate(p);
         Speaker(p, kOn, true);
       }},
      {"sound_off.png",
       [](Picture& p) {
         Plate(p);
         Speaker(p, kOff, false);
         CrossOut(p);
       }},
      {"vibration_on.png",
       [](Picture& p) {
         Plate(p);
         Phone(p, kOn, true);
       }},
      {"vibration_off.png",
       [](Picture& p) {
         Plate(p);
         Phone(p, kOff, false);
         CrossOut(p);
       }},
      {"coin.png", [](Picture& p) { Coin(p); }},
      {"hand.png", [](Picture& p) { Hand(p); }},
  };
  for (const Made& m : made) {
    Picture picture;
    m.draw(picture);
    const std::string file = folder + "/" + m.name;
    if (!picture.Save(file)) {
      std::fprintf(stderr, "make_icons: cannot write %s: %s\n", file.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
