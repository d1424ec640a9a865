#pragma once
// The bones an animator drives, and their poses sampled from its layers' states: each state's
// clip at its time, a fade blended by its progress, each layer over the one below by its weight,
// written to the bones' local positions and rotations.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/layer_run.h"
#include "engine/anim/rig.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

// The first object named `name` below `root`: its children first, then theirs.
Transform* FindBelow(Transform& root, const std::string& name);

class PoseSampler {
 public:
  // Told of a bone that cannot be found: a key to warn once by, and the text.
  using Warn = std::function<void(const std::string& key, const std::string& text)>;

  // Finds the bones below `root`: the rig's with its rest poses, or without a rig every bone the
  // controller's clips key, at rest where it stands now.
  void Bind(Transform& root, const Rig* rig, const AnimatorController& controller,
            const Warn& warn);

  // Samples every layer at its states' times and writes the bones still there. While one state
  // poses the figure alone from write to write, only the bones whose pose changed are written.
  void Write(const AnimatorController& controller, const std::vector<LayerRun>& layers);

 private:
  struct Bone {
    Transform* transform = nullptr;
    LifeToken token;
    Vector3 restPosition{0, 0, 0};
    Quaternion restRotation{1, 0, 0, 0};
  };

  // What a clip's track made of this figure's bone, and from which of the clip's samples.
  struct BoneSample {
    std::uint64_t turnChanges = 0;  // the clip's sample the rotation was made from; 0: none yet
    std::uint64_t offsetChanges = 0;
    Quaternion rotation{1, 0, 0, 0};  // the bone's local rotation
    Vector3 position{0, 0, 0};        // the bone's local position
  };

  // A clip as this animator plays it: the bone of each track, and what each track made of it.
  struct ClipBinding {
    std::vector<int> bones;  // per track; -1 for a bone the figure lacks
    std::vector<BoneSample> samples;
    std::vector<int> moving;  // the tracks of bones the figure has with more than one key
  };

  struct Pose {
    std::vector<Vector3> position;
    std::vector<Quaternion> rotation;
    std::vector<char> keyed;
  };

  ClipBinding& Binding(const AnimationClip& clip);
  // Brings what track `k` of `clip` makes of its bone up to clip time `t`; true when it changed.
  static bool Bring(const AnimationClip& clip, size_t k, float t, const Bone& bone,
                    BoneSample& made);
  void SampleState(const AnimatorStateDef& state, ClipBinding*& binding, float time, Pose& pose);
  // The base layer's state when it is all that poses the figure (no fade, no other layer with a
  // clip and a weight), else -1.
  static int LoneState(const AnimatorController& controller, const std::vector<LayerRun>& layers);
  // Writes the bones whose pose changed since the last write, which posed `state` alone too.
  void WriteChanges(const AnimatorController& controller, const LayerRun& run, int state);
  static void Blend(Pose& into, const Pose& over, float weight, bool keyedOnly);
  void SampleLayer(int layerIndex, const AnimatorLayerDef& layer, const LayerRun& run, Pose& pose);

  std::vector<Bone> bones;
  std::map<std::string, int> boneIndex;
  std::unordered_map<const AnimationClip*, ClipBinding> clipBindings;
  // [layer][state] -> its clip's binding once sampled (the map's entries never move).
  std::vector<std::vector<ClipBinding*>> stateBindings;
  Pose restPose;  // every bone at rest, none keyed: where each frame's pose starts
  // The base layer's state that posed the figure alone at the last write, or -1; framePose then
  // holds what the bones were given.
  int loneState = -1;
  // Kept from frame to frame so sampling allocates nothing once the buffers are big enough.
  Pose framePose;
  Pose layerScratch;
  Pose fadeScratch;
};

}  // namespace engine
