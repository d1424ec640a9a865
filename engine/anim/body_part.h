#pragma once
// Body parts a target match can name, and the bones of the standard rig that carry them.
#include <span>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

enum class BodyPart { Root, Body, LeftFoot, RightFoot, LeftHand, RightHand };

inline std::span<const EnumName<BodyPart>> EnumNames(BodyPart) {
  static constexpr EnumName<BodyPart> names[] = {
      {"Root", BodyPart::Root},         {"Body", BodyPart::Body},
      {"LeftFoot", BodyPart::LeftFoot}, {"RightFoot", BodyPart::RightFoot},
      {"LeftHand", BodyPart::LeftHand}, {"RightHand", BodyPart::RightHand},
  };
  return names;
}

// The bone name of a body part; empty for the root (the animated object itself).
const char* BoneOfBodyPart(BodyPart part);

// Weights of a target match: each world axis of the position, and the rotation, from 0 to 1.
struct MatchTargetWeightMask {
  Vector3 positionXYZWeight{1, 1, 1};
  float rotationWeight = 0;
};

}  // namespace engine
