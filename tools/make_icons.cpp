// Draws the interface's small pictures: the sound and vibration switches, each on and off (the
// off one greyed and crossed out), the coin, and the tutorial's pointing hand, saved as PNGs with
// transparency.
//
//   make_icons OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

constexpr int kSize = 256;
constexpr double kPi = 3.14159265358979323846;

struct Rgba {
  double r, g, b, a;
};

Rgba Hex(std::uint32_t v, double a = 1) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
}

using Shape = std::function<bool(double x, double y)>;

// Pixels in image order (y down), straight alpha.
class Picture {
 public:
  Picture() : pixels(static_cast<size_t>(kSize) * kSize, Rgba{0, 0, 0, 0}) {}

  // Covers `shape` with `color`, each pixel by the share of 4 x 4 samples inside it.
  void Fill(const Shape& shape, const Rgba& color) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx)
            inside += shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
        }
        if (inside > 0)
          Over(At(x, y), color, color.a * inside / 16.0);
      }
    }
  }

  bool Save(const std::string& file) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
      return false;
    for (int y = 0; y < kSize; ++y) {
      auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < kSize; ++x) {
        const Rgba& c = pixels[static_cast<size_t>(y) * kSize + x];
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
  Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * kSize + x]; }
  static void Over(Rgba& dst, const Rgba& src, double a) {
    const double outA = a + dst.a * (1 - a);
    if (outA <= 0)
      return;
    auto mix = [&](double s, double d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
  }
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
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
