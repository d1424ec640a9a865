/*
 * Turns key-framed clip JSON into key tracks and samples them by time. The registered loader tries
 * the direct text reader first and falls back to a parsed document, where ReadClip checks the
 * parts and names the place of a fault. At run time HoldAt tells whether a time falls where a
 * track keeps one key's value, and SampleKeys interpolates when it does not. Sample keeps the last
 * result for each track in the clip itself, mutable behind a const method, so callers of one clip
 * share it. The samplers rely on keys being in time order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/json.h"
#include "engine/core/json_reader.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the slopes, (p2 - p0) / 2 at p1
// and (p3 - p1) / 2 at p2. For 0, 0, 10, 10 at u = 0.5 the sum is 0.5 * (0 + 5 + 7.5 - 2.5) = 5.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float u) {
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// Returns an empty string on success, otherwise the problem led by the key's index, for the caller
// to put behind the track's place. Keys read before a bad one stay in `out`.
std::string ReadKeys(const Json& v, std::vector<ClipKey>& out) {
  if (!v.is_array())
    return "expected an array of [time, x, y, z] keys";
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const Json& k = v[i];
    if (!k.is_array() || k.size() != 4 ||
        !std::all_of(k.begin(), k.end(), [](const Json& n) { return n.is_number(); }))
      return "[" + std::to_string(i) + "]: expected [time, x, y, z]";
    ClipKey key{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}};
    // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, the segment up to
    // 0.5 ends at the second key, while a sample at exactly 0.5 starts from the third.
    if (!out.empty() && key.time < out.back().time)
      return "[" + std::to_string(i) + "]: keys must be in time order";
    out.push_back(key);
  }
  return {};
}

// The value is unused beyond giving the lambda a reason to run during static initialization, which
// registers the loader before any clip is asked for by type.
const bool clipLoader = [] {
  AssetLoaders::Instance().Add(
      typeid(AnimationClip),
      [](Resources& resources, const std::string& path) -> Result<std::unique_ptr<Asset>> {
        std::string text;
        Result<std::string> file = resources.ReadJsonText(path, text);
        if (!file)
          return file.GetError();
        auto clip = std::make_unique<AnimationClip>();
        if (ReadClipText(text, *clip))
          return std::unique_ptr<Asset>(std::move(clip));
        // Anything else as the document has it, faults named.
        Json description;
        if (Status parsed = ParseJson(text, {*file}, description); !parsed)
          return parsed.GetError();
        // ReadClip appends to the tracks and events and leaves absent fields as they are, so it
        // needs a new clip, not one half filled by the text reader.
        clip = std::make_unique<AnimationClip>();
        if (Status read = ReadClip(description, *clip); !read)
          return Error(read.GetError()).InFile(std::move(*file));
        return std::unique_ptr<Asset>(std::move(clip));
      });
  return true;
}();

}  // namespace

const ClipTrack* AnimationClip::FindTrack(const std::string& bone) const {
  for (const auto& track : tracks) {
    if (track.bone == bone)
      return &track;
  }
  return nullptr;
}

// With a length of 1.2, a state time of 3.0 gives about 0.6 when looping and 1.2 when not. A
// looping time of exactly one length wraps to 0. The length must be above zero for fmod, which
// ReadClip checks.
float AnimationClip::LocalTime(float stateSeconds, bool looping) const {
  if (stateSeconds <= 0)
    return 0;
  if (looping)
    return std::fmod(stateSeconds, length);
  return std::min(stateSeconds, length);
}

namespace {

// Whether two vectors or quaternions hold the same floats to the bit (-0 is not 0, a NaN is
// itself).
template <class T>
bool SameBits(const T& a, const T& b) {
  for (typename T::length_type i = 0; i < T::length(); ++i) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a[i], sizeof x);
    std::memcpy(&y, &b[i], sizeof y);
    if (x != y)
      return false;
  }
  return true;
}

// Puts `value` in `kept`, counting a change only when its bits differ, so equal samples of a
// held or constant channel read as unchanged.
template <class T>
void Keep(T& kept, std::uint64_t& changes, const T& value) {
  // The first value is stored even when it equals the default, so a count of 0 keeps meaning that
  // nothing was sampled.
  if (changes == 0 || !SameBits(kept, value)) {
    kept = value;
    ++changes;
  }
}

}  // namespace

const TrackSample& AnimationClip::Sample(size_t index, float time) const {
  if (samples.size() != tracks.size())
    samples.assign(tracks.size(), TrackSample{});
  const ClipTrack& track = tracks[index];
  TrackSample& sample = samples[index];
  // A new sample's stretch runs from 1 to 0, which no time lies in, so the first call computes the
  // value. Between keys the stretch is the single time sampled, so only callers at that same time
  // reuse it.
  if (!track.rotation.empty() && !(sample.turnFrom <= time && time <= sample.turnTo)) {
    const KeyHold hold = HoldAt(track.rotation, time);
    if (hold.key >= 0) {
      Keep(sample.turn, sample.turnChanges, track.turns[hold.key]);
    } else {
      Vector3 v;
      SampleKeys(track.rotation, time, smooth, v);
      Keep(sample.turn, sample.turnChanges, sample.euler.Of(v));
    }
    sample.turnFrom = hold.from;
    sample.turnTo = hold.to;
  }
  if (!track.position.empty() && !(sample.offsetFrom <= time && time <= sample.offsetTo)) {
    const KeyHold hold = HoldAt(track.position, time);
    Vector3 v;
    if (hold.key >= 0)
      v = track.position[hold.key].value;
    else
      SampleKeys(track.position, time, smooth, v);
    Keep(sample.offset, sample.offsetChanges, v);
    sample.offsetFrom = hold.from;
    sample.offsetTo = hold.to;
  }
  return sample;
}

bool SampleKeys(const std::vector<ClipKey>& keys, float time, bool smooth, Vector3& out) {
  if (keys.empty())
    return false;
  if (time <= keys.front().time) {
    out = keys.front().value;
    return true;
  }
  if (time >= keys.back().time) {
    out = keys.back().value;
    return true;
  }
  // The segment [i, i + 1] holding `time`.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const ClipKey& k) { return t < k.time; });
  // The early returns leave only times strictly between the first and last key, so `next` is
  // neither begin nor end and both i and i + 1 are valid. With keys at 0, 0.6 and 1.2, time 0.9
  // gives i = 1 and u = 0.5.
  const size_t i = static_cast<size_t>(next - keys.begin()) - 1;
  const ClipKey& a = keys[i];
  const ClipKey& b = keys[i + 1];
  const float span = b.time - a.time;
  const float u = span > 0 ? (time - a.time) / span : 1.0f;
  if (!smooth) {
    out = a.value + (b.value - a.value) * u;
    return true;
  }
  // At either end of the track the missing neighbour is replaced by the segment's own end key,
  // which halves the slope there compared with a straight line.
  const Vector3& before = i > 0 ? keys[i - 1].value : a.value;
  const Vector3& after = i + 2 < keys.size() ? keys[i + 2].value : b.value;
  out = CatmullRom(before, a.value, b.value, after, u);
  return true;
}

KeyHold HoldAt(const std::vector<ClipKey>& keys, float time) {
  constexpr float kAll = std::numeric_limits<float>::infinity();
  const float first = keys.front().time;
  const float last = keys.back().time;
  if (keys.size() == 1)
    return {-kAll, kAll, 0};
  // As SampleKeys: the first key wins where the first and last share a time.
  if (time <= first)
    return {-kAll, first, 0};
  // When all keys share one time, that exact time belongs to the first key, so the last key's
  // stretch starts at the next float above it. Were both stretches to include it, a cached sample
  // of the last key would answer for the first.
  if (time >= last)
    return {last > first ? last : std::nextafter(last, kAll), kAll,
            static_cast<int>(keys.size()) - 1};
  return {time, time, -1};
}

// Absent fields keep the values the clip came with. On an error the clip is left partly filled, so
// the caller should drop it.
Status ReadClip(const Json& v, AnimationClip& clip) {
  const auto at = [](std::string place, std::string what) {
    return Error{.place = std::move(place), .what = std::move(what)};
  };
  if (!v.is_object())
    return at("", "expected an object with length and tracks");
  // Each key found once; a missing one is null.
  const auto find = [&v](const char* key) -> const Json* {
    const auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
  };
  if (const Json* length = find("length")) {
    if (!length->is_number() || length->get<float>() <= 0)
      return at("length", "expected a positive number of seconds");
    clip.length = length->get<float>();
  }
  if (const Json* loop = find("loop")) {
    if (!loop->is_boolean())
      return at("loop", "expected true or false");
    clip.loop = loop->get<bool>();
  }
  if (const Json* mode = find("interpolation")) {
    if (*mode != "smooth" && *mode != "linear")
      return at("interpolation", "expected \"smooth\" or \"linear\"");
    clip.smooth = *mode == "smooth";
  }
  if (const Json* tracks = find("tracks")) {
    if (!tracks->is_object())
      return at("tracks", "expected an object of bone names");
    clip.tracks.reserve(tracks->size());
    for (auto it = tracks->begin(); it != tracks->end(); ++it) {
      ClipTrack track;
      track.bone = it.key();
      if (!it->is_object())
        return at("tracks." + it.key(), "expected rotation and position keys");
      for (auto part = it->begin(); part != it->end(); ++part) {
        std::string problem;
        if (part.key() == "rotation") {
          problem = ReadKeys(*part, track.rotation);
          track.turns.reserve(track.rotation.size());
          // One turn for each rotation key, in the same order: Sample indexes `turns` with the key
          // number HoldAt finds in `rotation`.
          for (const ClipKey& key : track.rotation)
            track.turns.push_back(QuaternionFromEuler(key.value));
        } else if (part.key() == "position") {
          problem = ReadKeys(*part, track.position);
        } else {
          problem = "not a key of a track (expected rotation, position)";
        }
        if (!problem.empty())
          return at("tracks." + it.key() + "." + part.key(), std::move(problem));
      }
      clip.tracks.push_back(std::move(track));
    }
  }
  if (const Json* found = find("events")) {
    const Json& events = *found;
    if (!events.is_array())
      return at("events", "expected an array");
    for (size_t i = 0; i < events.size(); ++i) {
      const Json& e = events[i];
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
          !e.contains("operation") || !e["operation"].is_string())
        return at("events[" + std::to_string(i) + "]",
                  "expected {\"time\": s, \"operation\": name}");
      clip.events.push_back({e["time"].get<float>(), e["operation"].get<std::string>()});
    }
    // Events may come in any order, unlike keys; the stable sort keeps those at the same time in
    // the order they were written.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return {};
}

}  // namespace engine
