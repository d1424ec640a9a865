// Writes the game's sound effects as 16-bit mono WAV files: a bright fanfare for a cleared stage,
// a tap, a kick, a bounce, a swish, the crack of a bat, the pock of a paddle, a catch, a
// splash, a miss, a crowd's cheer, a runner's thud against a bar and a top grade's sparkle. Every
// sound is synthesised from a few partials and shaped noise, with a fixed seed, so the files come
// out the same on every run.
//
//   make_sounds OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<double>;

Samples Silence(double seconds) {
  return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

// Adds `in` into `out` starting at `at` seconds.
void Mix(Samples& out, const Samples& in, double at, double gain) {
  const size_t start = static_cast<size_t>(at * kRate);
  if (out.size() < start + in.size())
    out.resize(start + in.size(), 0.0);
  for (size_t i = 0; i < in.size(); ++i)
    out[start + i] += in[i] * gain;
}

// A brass-like note: odd and even partials falling off, a quick attack, a gentle decay.
Samples Note(double frequency, double seconds, double decay) {
  Samples s = Silence(seconds);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.012);
    const double release = std::min(1.0, (seconds - t) / 0.05);
    const double envelope = attack * release * std::exp(-t * decay);
    const double vibrato = 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.2);
    double v = 0;
    for (int h = 1; h <= 6; ++h)
      v += std::sin(kTau * frequency * h * vibrato * t) / (h * h * 0.6 + 0.4);
    s[i] = v * envelope;
  }
  return s;
}

Samples Fanfare() {
  Samples out = Silence(1.5);
  const double c5 = 523.25, e5 = 659.25, g5 = 783.99, c6 = 1046.5;
  Mix(out, Note(c5, 0.14, 4), 0.00, 0.5);
  Mix(out, Note(e5, 0.14, 4), 0.12, 0.5);
  Mix(out, Note(g5, 0.14, 4), 0.24, 0.5);
  // The held chord, with a sparkle of high bells on top.
  for (double f : {c5, e5, g5, c6})
    Mix(out, Note(f, 1.1, 2.2), 0.38, 0.28);
  for (int k = 0; k < 6; ++k) {
    Samples bell = Silence(0.35);
    const double f = 2093.0 * std::pow(2.0, (k % 3) * 4 / 12.0);
    for (size_t i = 0; i < bell.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      bell[i] = std::sin(kTau * f * t) * std::exp(-t * 14);
    }
    Mix(out, bell, 0.42 + k * 0.09, 0.12);
  }
  return out;
}

Samples Tap() {
  Samples s = Silence(0.07);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = std::sin(kTau * (1500 - 5000 * t) * t) * std::exp(-t * 70);
  }
  return s;
}

// White noise in [-1, 1) from a Mersenne Twister, mapped by hand: the standard fixes the engine's
// numbers but not how a distribution uses them, so another library could make other sounds. The
// mapping is the usual one (53 bits from two draws), which keeps the committed files as they are.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : random(seed) {}
  double operator()() {
    const double low = random();
    const double high = random();
    double unit = (low + high * 4294967296.0) / 18446744073709551616.0;
    if (unit >= 1)
      unit = std::nextafter(1.0, 0.0);
    return unit * 2 - 1;
  }

 private:
  std::mt19937 random;
};

Samples Kick() {
  Noise noise(7);
  Samples s = Silence(0.22);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 55 + 140 * std::exp(-t * 30);
    phase += kTau * f / kRate;
    const double thump = std::sin(phase) * std::exp(-t * 16);
    const double slap = noise() * std::exp(-t * 90) * 0.5;
    s[i] = thump + slap;
  }
  return s;
}

Samples Bounce() {
  Samples s = Silence(0.3);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 240 + 260 * std::exp(-t * 18);
    phase += kTau * f / kRate;
    s[i] = (std::sin(phase) + 0.25 * std::sin(2 * phase)) * std::exp(-t * 12) *
           std::min(1.0, t / 0.003);
  }
  return s;
}

Samples Swish() {
  Noise noise(11);
  const double seconds = 0.35;
  Samples s = Silence(seconds);
  // White noise through a resonant band-pass whose centre sweeps up, under a rise-and-fall swell.
  double low = 0, band = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double centre = 600 + 3400 * (t / seconds);
    const double f = 2 * std::sin(kTau * centre / (2 * kRate));
    const double q = 0.35;
    const double high = noise() - low - q * band;
    band += f * high;
    low += f * band;
    const double swell = std::sin(3.14159265 * t / seconds);
    s[i] = band * swell * swell;
  }
  return s;
}

// The crack of a bat: a sharp click of noise over a short, bright knock of wood.
Samples BatHit() {
  Noise noise(13);
  Samples s = Silence(0.25);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTau * (900 + 500 * std::exp(-t * 60)) / kRate;
    const double knock = (std::sin(phase) + 0.4 * std::sin(2.7 * phase)) * std::exp(-t * 28);
    const double crack = noise() * std::exp(-t * 160);
    s[i] = knock * 0.6 + crack;
  }
  return s;
}

// The pock of a paddle: a short, hollow tone, rising a little as it dies.
Samples PaddleHit() {
  Samples s = Silence(0.09);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTau * (1150 + 900 * t) / kRate;
    s[i] = (std::sin(phase) + 0.3 * std::sin(3 * phase)) * std::exp(-t * 55) *
           std::min(1.0, t / 0.001);
  }
  return s;
}

// A catch: a soft, low thud of noise, darkened by a one-pole low-pass.
Samples Catch() {
  Noise noise(17);
  Samples s = Silence(0.2);
  double low = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    low += 0.08 * (noise() - low);
    phase += kTau * (150 - 200 * t) / kRate;
    s[i] = (low * 3 + std::sin(phase)) * std::exp(-t * 22) * std::min(1.0, t / 0.004);
  }
  return s;
}

// A splash: a burst of bright noise that darkens as it dies, over the falling bloop of a drop
// going under.
Samples Splash() {
  Noise noise(19);
  const double seconds = 0.45;
  Samples s = Silence(seconds);
  double low = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The low-pass closes from bright to dull over the splash.
    const double cut = 0.5 * std::exp(-t * 6) + 0.03;
    low += cut * (noise() - low);
    const double wash = low * std::exp(-t * 7) * std::min(1.0, t / 0.006);
    phase += kTau * (520 * std::exp(-t * 9) + 90) / kRate;
    const double bloop = std::sin(phase) * std::exp(-t * 16) * std::min(1.0, t / 0.01);
    s[i] = (wash * 2.2 + bloop * 0.6) * std::min(1.0, (seconds - t) / 0.05);
  }
  return s;
}

// A miss: two falling, muted horn notes, the second bending down and fading ("wah-wah").
Samples Miss() {
  Samples out = Silence(0.95);
  const auto horn = [](double from, double to, double seconds) {
    Samples s = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double f = from * std::pow(to / from, std::min(1.0, t / seconds));
      phase += kTau * f / kRate;
      // A mute's wah: the upper partials open and close once over the note.
      const double wah = 0.35 + 0.65 * std::sin(3.14159265 * std::min(1.0, t / seconds));
      double v = 0;
      for (int h = 1; h <= 5; ++h)
        v += std::sin(h * phase) * std::pow(wah, h - 1) / h;
      const double envelope = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.08);
      s[i] = v * envelope;
    }
    return s;
  };
  Mix(out, horn(311.1, 293.7, 0.32), 0.0, 0.5);
  Mix(out, horn(277.2, 207.7, 0.6), 0.34, 0.55);
  return out;
}

// A crowd's cheer: a roar of band-passed noise that swells and settles, voices gliding up in
// "woo"s, and a patter of claps.
Samples Cheer() {
  Noise noise(23);
  const double seconds = 1.8;
  Samples out = Silence(seconds);
  double low = 0, band = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 2 * std::sin(kTau * 900 / (2 * kRate));
    const double high = noise() - low - 0.6 * band;
    band += f * high;
    low += f * band;
    const double swell = std::min(1.0, t / 0.15) * std::exp(-std::max(0.0, t - 0.4) * 1.6);
    out[i] = band * swell * 0.9;
  }
  Noise pick(29);
  for (int v = 0; v < 14; ++v) {
    const double start = 0.02 + 0.25 * (pick() * 0.5 + 0.5);
    const double base = 260 + 260 * (pick() * 0.5 + 0.5);
    const double length = 0.5 + 0.4 * (pick() * 0.5 + 0.5);
    Samples voice = Silence(length);
    double phase = 0;
    for (size_t i = 0; i < voice.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double f =
          base * (1 + 0.35 * std::min(1.0, t / 0.25)) * (1 + 0.01 * std::sin(kTau * 6 * t));
      phase += kTau * f / kRate;
      const double envelope = std::min(1.0, t / 0.06) * std::min(1.0, (length - t) / 0.2);
      voice[i] =
          (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase)) * envelope;
    }
    Mix(out, voice, start, 0.07);
  }
  for (int c = 0; c < 40; ++c) {
    const double at = 0.05 + 1.4 * (pick() * 0.5 + 0.5);
    Samples clap = Silence(0.03);
    for (size_t i = 0; i < clap.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      clap[i] = noise() * std::exp(-t * 180);
    }
    Mix(out, clap, at, 0.25 * std::exp(-at * 0.8));
  }
  return out;
}

// A runner meeting the bar: a hollow wooden clunk over the dull thump of a body.
Samples Thud() {
  Noise noise(31);
  Samples s = Silence(0.35);
  double low = 0, phase = 0, wood = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    low += 0.05 * (noise() - low);
    phase += kTau * (95 - 60 * t) / kRate;
    wood += kTau * 410 / kRate;
    const double body = (low * 4 + std::sin(phase)) * std::exp(-t * 14);
    const double clunk = (std::sin(wood) + 0.5 * std::sin(2.76 * wood)) * std::exp(-t * 35);
    s[i] = (body + clunk * 0.7) * std::min(1.0, t / 0.002);
  }
  return s;
}

// A top grade: a quick rising sparkle of three bell tones.
Samples Sparkle() {
  Samples out = Silence(0.5);
  const double notes[] = {1567.98, 2093.0, 2637.0};
  for (int k = 0; k < 3; ++k) {
    Samples bell = Silence(0.3);
    for (size_t i = 0; i < bell.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      bell[i] = (std::sin(kTau * notes[k] * t) + 0.3 * std::sin(kTau * notes[k] * 2.01 * t)) *
                std::exp(-t * 12) * std::min(1.0, t / 0.002);
    }
    Mix(out, bell, k * 0.06, 0.5);
  }
  return out;
}

bool WriteWav(const std::string& file, Samples s) {
  double peak = 1e-9;
  for (double v : s)
    peak = std::max(peak, std::fabs(v));
  std::vector<std::int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(s[i] / peak * 0.85 * 32767));
  }
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::pair<const char*, Samples> sounds[] = {
      {"clear", Fanfare()},  {"tap", Tap()},    {"kick", Kick()},        {"bounce", Bounce()},
      {"swish", Swish()},    {"bat", BatHit()}, {"paddle", PaddleHit()}, {"catch", Catch()},
      {"splash", Splash()},  {"miss", Miss()},  {"cheer", Cheer()},      {"thud", Thud()},
      {"sparkle", Sparkle()}};
  for (const auto& [name, samples] : sounds) {
    const std::string file = dir + "/" + name + ".wav";
    if (!WriteWav(file, samples)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s  %.2f s\n", file.c_str(), static_cast<double>(samples.size()) / kRate);
  }
  return 0;
}
