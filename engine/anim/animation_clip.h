#pragma once
// A clip: key frames of bones' local rotations (Euler degrees) and optional position offsets,
// sampled by time. Loaded by path from "<path>.json":
//
//   {"length": 1.2, "loop": false, "interpolation": "smooth",
//    "tracks": {"UpperArm.R": {"rotation": [[0, 0, 0, 10], [0.6, -80, 0, 10]],
//                              "position": [[0, 0, 0, 0], [0.6, 0, -0.1, 0]]}},
//    "events": [{"time": 0.5, "operation": "OnHit"}]}
//
// Each key is [time in seconds, x, y, z]. Rotation keys are turns applied after the bone's rest
// rotation; position keys are offsets added to its rest position. "smooth" interpolation runs a
// Catmull-Rom curve through the keys (no stop at each key); "linear" joins them straight.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/json_fwd.h"
#include "engine/core/math.h"
#include "engine/core/result.h"

namespace engine {

struct ClipKey {
  float time = 0;  // seconds from the clip's start
  Vector3 value{0, 0, 0};
};

struct ClipTrack {
  std::string bone;
  std::vector<ClipKey> rotation;  // Euler degrees, by time
  std::vector<ClipKey> position;  // offsets from the rest position, by time
  // Each rotation key's turn, made once when the clip is read. Keys are curves of Euler angles,
  // one per axis: between keys the angles are interpolated and turned then, since a quaternion
  // path between the keys' turns is another motion (it takes the short way round).
  std::vector<Quaternion> turns;
};

// A stretch of clip time over which a key track keeps one value.
struct KeyHold {
  float from = 0;  // seconds, inclusive
  float to = 0;    // seconds, inclusive
  int key = -1;    // the key whose value it keeps, or -1 while moving between keys
};

// A track's values at a clip time: its rotation as a turn (applied after the bone's rest rotation)
// and its position offset, each with a count of its changes, so that whoever made something of
// them knows whether they moved since.
struct TrackSample {
  Quaternion turn{1, 0, 0, 0};
  Vector3 offset{0, 0, 0};
  std::uint64_t turnChanges = 0;  // 0: never sampled, or no rotation keys
  std::uint64_t offsetChanges = 0;
  // The stretches of clip time over which the turn and the offset stay true (empty: none yet).
  float turnFrom = 1, turnTo = 0;
  float offsetFrom = 1, offsetTo = 0;
  EulerTurns euler;  // the moving rotation's last angles, turned
};

struct ClipEvent {
  float time = 0;         // seconds from the clip's start
  std::string operation;  // a registered operation of a component on the animator's object
};

class AnimationClip : public Asset {
 public:
  float length = 1;  // seconds; at least one frame long
  bool loop = false;
  bool smooth = true;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // by time

  // The track of a bone, or null.
  const ClipTrack* FindTrack(const std::string& bone) const;
  // The clip's own time for a state time: wrapped when looping, held at the end otherwise.
  float LocalTime(float stateSeconds, bool looping) const;

  // Track `index`'s values at clip time `time` (inside the clip). The last sample of each track
  // is kept in the clip for every animator that plays it: the figures of a crowd that play it in
  // step sample it once between them, and a held or constant channel is sampled once. What it
  // refers to holds these values until the next call for the same track.
  const TrackSample& Sample(size_t index, float time) const;

 private:
  mutable std::vector<TrackSample> samples;  // per track, made with the first sample
};

// Values of a key track at `time` (seconds, inside the clip); false for an empty track.
bool SampleKeys(const std::vector<ClipKey>& keys, float time, bool smooth, Vector3& out);

// The stretch around `time` over which `keys` (not empty) keep the value they have at `time`: all
// of time for one key, up to the first key, from the last key on; between keys just `time`.
KeyHold HoldAt(const std::vector<ClipKey>& keys, float time);

// Reads a clip from its JSON form, or says where it is malformed and how (the Error's place and
// what; its file is the caller's to set).
Status ReadClip(const Json& description, AnimationClip& clip);
// Reads a clip straight from the text of its file, without parsing it to a document first: true
// with `clip` as ReadClip reads the parsed text; false, with `clip` holding anything, for any text
// it does not take exactly so (a fault above all), which is then for ParseJson and ReadClip.
bool ReadClipText(std::string_view text, AnimationClip& clip);

}  // namespace engine
