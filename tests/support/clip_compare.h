/*
 * Walks a pair of animation clips from the outside in: settings first, then tracks, then events,
 * returning at the first mismatch with a text that says where it is. ClipDifference hands a
 * track's key lists to KeysDifference and puts the bone's name before what comes back. List sizes
 * are compared before elements, so one index is valid in both lists.
 */
#pragma once
// Two clips compared to the bit: empty when they are the same, else where they first differ.
#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace testing_support {

// On floating-point values 0.0 and -0.0 differ here, while a NaN matches a NaN of the same bits.
// Padding bytes would count too, so callers pass single fields, not whole structs.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::string KeysDifference(const std::vector<engine::ClipKey>& a,
                                  const std::vector<engine::ClipKey>& b) {
  if (a.size() != b.size())
    return std::to_string(a.size()) + " keys against " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i].time, b[i].time) || !SameBits(a[i].value.x, b[i].value.x) ||
        !SameBits(a[i].value.y, b[i].value.y) || !SameBits(a[i].value.z, b[i].value.z))
      return "key " + std::to_string(i);
  }
  return {};
}

inline std::string ClipDifference(const engine::AnimationClip& a, const engine::AnimationClip& b) {
  if (!SameBits(a.length, b.length) || a.loop != b.loop || a.smooth != b.smooth)
    return "length, loop or interpolation";
  if (a.tracks.size() != b.tracks.size())
    return std::to_string(a.tracks.size()) + " tracks against " + std::to_string(b.tracks.size());
  for (size_t i = 0; i < a.tracks.size(); ++i) {
    const engine::ClipTrack& x = a.tracks[i];
    const engine::ClipTrack& y = b.tracks[i];
    // Tracks are paired by index, so the same bones in another order count as a difference.
    if (x.bone != y.bone)
      return "track " + std::to_string(i) + ": " + x.bone + " against " + y.bone;
    std::string keys = KeysDifference(x.rotation, y.rotation);
    // Positions are compared once rotations match; the text "key 2" can come from either list.
    if (keys.empty())
      keys = KeysDifference(x.position, y.position);
    if (!keys.empty())
      return x.bone + ": " + keys;
    if (x.turns.size() != y.turns.size())
      return x.bone + ": turns";
    for (size_t k = 0; k < x.turns.size(); ++k) {
      if (!SameBits(x.turns[k].x, y.turns[k].x) || !SameBits(x.turns[k].y, y.turns[k].y) ||
          !SameBits(x.turns[k].z, y.turns[k].z) || !SameBits(x.turns[k].w, y.turns[k].w))
        return x.bone + ": turn " + std::to_string(k);
    }
  }
  if (a.events.size() != b.events.size())
    return std::to_string(a.events.size()) + " events against " + std::to_string(b.events.size());
  for (size_t i = 0; i < a.events.size(); ++i) {
    if (!SameBits(a.events[i].time, b.events[i].time) ||
        a.events[i].operation != b.events[i].operation)
      return "event " + std::to_string(i);
  }
  return {};
}

}  // namespace testing_support
