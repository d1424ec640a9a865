/*
 * Turns the play positions of an animator's layers into local positions and rotations on scene
 * transforms. Bind resolves bones by name and has to run before Write, since it sizes the rest
 * pose and the per-state table that sampling indexes. Write starts from the rest pose, samples the
 * base layer into it, blends the weighted layers above over that and copies the result to the
 * bones. When the same state alone posed the figure at the previous write, a shorter path updates
 * framePose and the bones from changed samples instead.
 */
#include "engine/anim/pose_sampler.h"

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/core/scene_object.h"

namespace engine {

Transform* FindBelow(Transform& root, const std::string& name) {
  for (Transform* child : root.Children()) {
    if (child->Object().name == name)
      return child;
  }
  // Each child's whole subtree is searched before the next child's, so a deep match under the
  // first child wins over a shallower one under the second.
  for (Transform* child : root.Children()) {
    if (Transform* found = FindBelow(*child, name))
      return found;
  }
  return nullptr;
}

void PoseSampler::Bind(Transform& root, const Rig* rig, const AnimatorController& controller,
                       const Warn& warn) {
  // Indices and binding pointers from an earlier Bind refer to these containers, so everything
  // derived from them is rebuilt below.
  bones.clear();
  boneIndex.clear();
  clipBindings.clear();
  auto add = [&](const std::string& name, const Vector3* restPosition,
                 const Quaternion* restRotation) {
    // The first entry of a name wins. A bone that was not found is not indexed, so each further
    // track naming it warns again under the same key.
    if (boneIndex.count(name))
      return;
    Transform* t = FindBelow(root, name);
    if (!t) {
      warn("bone " + name, "no bone named " + name + " below it");
      return;
    }
    Bone bone;
    bone.transform = t;
    // The token tells the writes whether the transform still exists before they follow the raw
    // pointer.
    bone.token = TokenOfTransform(*t);
    // Without a rig, rest is the pose at binding time; binding again after a Write takes the posed
    // bones as rest.
    bone.restPosition = restPosition ? *restPosition : t->localPosition;
    bone.restRotation = restRotation ? *restRotation : t->localRotation;
    boneIndex[name] = static_cast<int>(bones.size());
    bones.push_back(bone);
  };
  if (rig) {
    for (const auto& b : rig->bones)
      add(b.name, &b.restPosition, &b.restRotation);
  } else {
    for (const auto& layer : controller.layers) {
      for (const auto& state : layer.states) {
        if (state.clip) {
          for (const auto& track : state.clip->tracks)
            add(track.bone, nullptr, nullptr);
        }
      }
    }
  }
  stateBindings.clear();
  // The new framePose has not been written to these bones, so the next Write must take the full
  // path.
  loneState = -1;
  for (const auto& layer : controller.layers)
    stateBindings.emplace_back(layer.states.size(), nullptr);
  restPose.position.clear();
  restPose.rotation.clear();
  for (const Bone& bone : bones) {
    restPose.position.push_back(bone.restPosition);
    restPose.rotation.push_back(bone.restRotation);
  }
  restPose.keyed.assign(bones.size(), 0);
}

// Keyed by the clip's address, so states that share a clip share one binding and its samples.
PoseSampler::ClipBinding& PoseSampler::Binding(const AnimationClip& clip) {
  auto it = clipBindings.find(&clip);
  if (it != clipBindings.end())
    return it->second;
  ClipBinding binding;
  for (const auto& track : clip.tracks) {
    const auto b = boneIndex.find(track.bone);
    binding.bones.push_back(b == boneIndex.end() ? -1 : b->second);
    // Tracks are stored by their index, here the slot just pushed: after the third push, size 3
    // gives track 2.
    if (binding.bones.back() >= 0 && (track.rotation.size() > 1 || track.position.size() > 1))
      binding.moving.push_back(static_cast<int>(binding.bones.size()) - 1);
  }
  binding.samples.resize(clip.tracks.size());
  return clipBindings.emplace(&clip, std::move(binding)).first->second;
}

// Compares change counts rather than values, so a rotation or position is recomputed only when the
// clip's sample differs from the one it was made from.
bool PoseSampler::Bring(const AnimationClip& clip, size_t k, float t, const Bone& bone,
                        BoneSample& made) {
  const TrackSample& sample = clip.Sample(k, t);
  bool changed = false;
  if (made.turnChanges != sample.turnChanges) {
    made.rotation = bone.restRotation * sample.turn;
    made.turnChanges = sample.turnChanges;
    changed = true;
  }
  if (made.offsetChanges != sample.offsetChanges) {
    // Keys are offsets from rest: a rest height of 0.95 with a sampled offset of 0.1 gives 1.05.
    made.position = bone.restPosition + sample.offset;
    made.offsetChanges = sample.offsetChanges;
    changed = true;
  }
  return changed;
}

// Overwrites just the channels the clip keys; a state without a clip leaves the pose untouched.
// The binding pointer is taken by reference so that the first sampling fills the caller's slot in
// stateBindings.
void PoseSampler::SampleState(const AnimatorStateDef& state, ClipBinding*& cached, float time,
                              Pose& pose) {
  const AnimationClip* clip = state.clip.Get();
  if (!clip)
    return;
  const float t = clip->LocalTime(time, state.loop);
  if (!cached)
    cached = &Binding(*clip);
  ClipBinding& binding = *cached;
  for (size_t k = 0; k < clip->tracks.size(); ++k) {
    const int b = binding.bones[k];
    if (b < 0)
      continue;
    const ClipTrack& track = clip->tracks[k];
    BoneSample& made = binding.samples[k];
    Bring(*clip, k, t, bones[b], made);
    if (!track.rotation.empty()) {
      pose.rotation[b] = made.rotation;
      pose.keyed[b] = 1;
    }
    if (!track.position.empty()) {
      pose.position[b] = made.position;
      pose.keyed[b] = 1;
    }
  }
}

// A weight of 0 keeps `into` and 1 gives `over`: positions 2 and 4 at weight 0.25 blend to 2.5.
void PoseSampler::Blend(Pose& into, const Pose& over, float weight, bool keyedOnly) {
  for (size_t i = 0; i < into.position.size(); ++i) {
    if (keyedOnly && !over.keyed[i])
      continue;
    into.position[i] = glm::mix(into.position[i], over.position[i], weight);
    into.rotation[i] = glm::slerp(into.rotation[i], over.rotation[i], weight);
    // A bone keyed by either side of a fade counts as keyed when its layer is later blended over
    // the one below.
    into.keyed[i] = into.keyed[i] || over.keyed[i];
  }
}

// Samples a layer over `pose`: bones its states do not key keep what `pose` holds, also while a
// state fades in.
void PoseSampler::SampleLayer(int l, const AnimatorLayerDef& layer, const LayerRun& run,
                              Pose& pose) {
  Pose& next = fadeScratch;
  // Copied before the current state is sampled, so the incoming state starts from what lies
  // beneath the layer, not from the outgoing state's pose.
  if (run.next >= 0)
    next = pose;
  SampleState(layer.states[run.current], stateBindings[l][run.current], run.currentTime, pose);
  if (run.next >= 0) {
    SampleState(layer.states[run.next], stateBindings[l][run.next], run.nextTime, next);
    // A fade 0.1 seconds into 0.4 weighs 0.25; a zero duration shows the incoming state at once
    // and avoids dividing by zero.
    const float w =
        run.fadeDuration > 0 ? std::clamp(run.fade / run.fadeDuration, 0.0f, 1.0f) : 1.0f;
    Blend(pose, next, w, false);
  }
}

int PoseSampler::LoneState(const AnimatorController& controller,
                           const std::vector<LayerRun>& layers) {
  // Reads the base layer unconditionally, so there must be at least one layer.
  if (layers[0].next >= 0)
    return -1;
  for (size_t l = 1; l < layers.size(); ++l) {
    const AnimatorLayerDef& layer = controller.layers[l];
    // As Write weighs the layer: one it passes over, or a clipless state alone, adds nothing.
    const bool weighed = !(std::clamp(layer.weight, 0.0f, 1.0f) <= 0);
    if (weighed && (layers[l].next >= 0 || layer.states[layers[l].current].clip))
      return -1;
  }
  return layers[0].current;
}

void PoseSampler::WriteChanges(const AnimatorController& controller, const LayerRun& run,
                               int state) {
  const AnimatorStateDef& def = controller.layers[0].states[state];
  const AnimationClip* clip = def.clip.Get();
  if (!clip)
    return;  // the rest pose, written already
  const float t = clip->LocalTime(run.currentTime, def.loop);
  ClipBinding*& cached = stateBindings[0][state];
  if (!cached)
    cached = &Binding(*clip);
  ClipBinding& binding = *cached;
  // A track of one key gave its bone all it ever will when the state was first posed.
  for (const int k : binding.moving) {
    // No check for -1 is needed, because Binding lists only tracks with a bone as moving.
    const int b = binding.bones[k];
    if (!Bring(*clip, k, t, bones[b], binding.samples[k]))
      continue;
    const ClipTrack& track = clip->tracks[k];
    const BoneSample& made = binding.samples[k];
    if (!track.rotation.empty())
      framePose.rotation[b] = made.rotation;
    if (!track.position.empty())
      framePose.position[b] = made.position;
    if (bones[b].token.expired())
      continue;
    // Both channels are written even if one changed; framePose still holds the other's last value.
    bones[b].transform->localPosition = framePose.position[b];
    bones[b].transform->localRotation = framePose.rotation[b];
  }
}

void PoseSampler::Write(const AnimatorController& controller, const std::vector<LayerRun>& layers) {
  const int lone = LoneState(controller, layers);
  // The state must also have been alone at the last write, otherwise framePose may hold blended
  // values that WriteChanges would leave on unchanged bones.
  if (lone >= 0 && lone == loneState) {
    WriteChanges(controller, layers[0], lone);
    return;
  }
  loneState = lone;
  Pose& pose = framePose;
  pose = restPose;  // copies into the buffers kept from the last frame
  SampleLayer(0, controller.layers[0], layers[0], pose);
  for (size_t l = 1; l < layers.size(); ++l) {
    const float weight = std::clamp(controller.layers[l].weight, 0.0f, 1.0f);
    if (weight <= 0)
      continue;
    Pose& over = layerScratch;
    // Starting from the pose so far keeps the channels this layer does not key, while clearing the
    // flags makes them show this layer's keys alone. SampleLayer uses fadeScratch for a fade, so
    // this buffer is not overwritten.
    over = pose;
    std::fill(over.keyed.begin(), over.keyed.end(), 0);
    SampleLayer(static_cast<int>(l), controller.layers[l], layers[l], over);
    Blend(pose, over, weight, true);
  }
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].token.expired())
      continue;
    bones[i].transform->localPosition = pose.position[i];
    bones[i].transform->localRotation = pose.rotation[i];
  }
}

}  // namespace engine
