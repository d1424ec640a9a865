// A clip read straight from its text, without a document: a clip is mostly arrays of four numbers,
// which as a document are two blocks each, made and freed again once the clip is read. Anything
// this reader does not take exactly as ReadClip would (a fault, a key given twice, nesting past
// the document's limit) it leaves to ReadClip, which names the fault.
#include <algorithm>
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/core/json.h"
#include "engine/core/json_scanner.h"

namespace engine {

namespace {

class ClipText {
 public:
  explicit ClipText(std::string_view text) : in(text) {}

  bool Read(AnimationClip& clip) {
    const bool read = in.ReadObject([&](std::string_view key) {
      if (key == "length")
        return Once(kLength) && Float(clip.length) && clip.length > 0;
      if (key == "loop")
        return Once(kLoop) && in.ReadBool(clip.loop);
      if (key == "interpolation") {
        std::string_view mode;
        if (!Once(kInterpolation) || !in.ReadString(mode) || (mode != "smooth" && mode != "linear"))
          return false;
        clip.smooth = mode == "smooth";
        return true;
      }
      if (key == "tracks")
        return Once(kTracks) && Tracks(clip.tracks);
      if (key == "events")
        return Once(kEvents) && Events(clip.events);
      return in.Skip(1);  // ReadClip passes other keys by
    });
    if (!read || !in.Finished())
      return false;
    // In the order of their bones' names, as the document holds them; a bone twice is left to the
    // document, which keeps the last.
    std::sort(clip.tracks.begin(), clip.tracks.end(),
              [](const ClipTrack& a, const ClipTrack& b) { return a.bone < b.bone; });
    const auto twice =
        std::adjacent_find(clip.tracks.begin(), clip.tracks.end(),
                           [](const ClipTrack& a, const ClipTrack& b) { return a.bone == b.bone; });
    if (twice != clip.tracks.end())
      return false;
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
  }

 private:
  enum Key : unsigned { kLength = 1, kLoop = 2, kInterpolation = 4, kTracks = 8, kEvents = 16 };

  bool Once(Key key) {
    if (seen & key)
      return false;
    seen |= key;
    return true;
  }

  // The float the document's number would give.
  bool Float(float& out) {
    Json number;
    if (!in.ReadNumber(number))
      return false;
    out = number.get<float>();
    return true;
  }

  bool Tracks(std::vector<ClipTrack>& tracks) {
    return in.ReadObject([&](std::string_view bone) {
      ClipTrack& track = tracks.emplace_back();
      track.bone = bone;
      bool rotation = false;
      bool position = false;
      return in.ReadObject([&](std::string_view part) {
        if (part == "rotation" && !rotation) {
          rotation = true;
          if (!Keys(track.rotation))
            return false;
          track.turns.reserve(track.rotation.size());
          for (const ClipKey& key : track.rotation)
            track.turns.push_back(QuaternionFromEuler(key.value));
          return true;
        }
        if (part == "position" && !position) {
          position = true;
          return Keys(track.position);
        }
        return false;
      });
    });
  }

  // [[time, x, y, z], ...] in time order.
  bool Keys(std::vector<ClipKey>& keys) {
    return in.ReadArray([&] {
      float values[4];
      int count = 0;
      if (!in.ReadArray([&] { return count < 4 && Float(values[count++]); }) || count != 4)
        return false;
      if (!keys.empty() && values[0] < keys.back().time)
        return false;
      keys.push_back({values[0], {values[1], values[2], values[3]}});
      return true;
    });
  }

  bool Events(std::vector<ClipEvent>& events) {
    return in.ReadArray([&] {
      ClipEvent event;
      bool time = false;
      bool operation = false;
      const bool read = in.ReadObject([&](std::string_view key) {
        if (key == "time") {
          if (time)
            return false;
          time = true;
          return Float(event.time);
        }
        if (key == "operation") {
          std::string_view name;
          if (operation || !in.ReadString(name))
            return false;
          operation = true;
          event.operation = name;
          return true;
        }
        return in.Skip(3);  // inside the clip, its events and this one
      });
      if (!read || !time || !operation)
        return false;
      events.push_back(std::move(event));
      return true;
    });
  }

  JsonScanner in;
  unsigned seen = 0;  // the Keys met
};

}  // namespace

bool ReadClipText(std::string_view text, AnimationClip& clip) {
  return ClipText(text).Read(clip);
}

}  // namespace engine
