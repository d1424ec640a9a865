// The animator's state behaviours: made from the controller's entries with their fields read and
// their object paths settled against the animated object, then told of their states' entries,
// updates and exits.
#include "engine/anim/animator_impl.h"
#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

namespace {

// Settles the object paths in a behaviour's fields against the animated object.
class BehaviourReferences : public ReferenceResolver {
 public:
  BehaviourReferences(Animator& animator) : animator(animator) {}

  // Only remembers the path. Nothing is looked up until Settle, which runs once the behaviour's
  // fields have all been read without a fault.
  void Defer(const std::string& path, std::function<std::string(SceneObject&)> assign) override {
    pending.push_back({path, std::move(assign)});
  }
  Result<Asset*> LoadAsset(const std::type_index& type, const std::string& path) override {
    return animator.GetEngine().GetResources().Load(type, path);
  }

  // Works through the paths in the order they were met and stops at the first that leads nowhere
  // or whose assignment is refused. An empty string means all were assigned; on anything else
  // MakeBehaviours drops the behaviour, so a half-assigned one is never kept.
  std::string Settle() {
    for (auto& [path, assign] : pending) {
      SceneObject* target = Find(path);
      if (!target)
        return "no object at " + path;
      std::string error = assign(*target);
      if (!error.empty())
        return error;
    }
    return {};
  }

 private:
  // A path with a leading slash is tried in the animated object's own scene, then through the
  // engine. Any other starts at the animated object: "../Door" climbs to its parent and looks for
  // "Door" from there. Null stands for an empty path, a climb past the root or no match.
  SceneObject* Find(const std::string& path) {
    if (path.empty())
      return nullptr;
    if (path[0] == '/') {
      if (SceneObject* o = animator.Object().GetScene().Find(path))
        return o;
      return animator.GetEngine().FindObject(path);
    }
    Transform* at = &animator.GetTransform();
    std::string rest = path;
    if (rest == ".")
      return &at->Object();
    if (rest.rfind("./", 0) == 0)
      rest = rest.substr(2);
    while (rest == ".." || rest.rfind("../", 0) == 0) {
      at = at->Parent();
      if (!at)
        return nullptr;
      // A bare ".." has only two characters, so it leaves nothing to search for and the object
      // climbed to is the answer.
      rest = rest.size() > 2 ? rest.substr(3) : std::string();
    }
    if (rest.empty())
      return &at->Object();
    Transform* found = at->Find(rest);
    return found ? &found->Object() : nullptr;
  }

  Animator& animator;
  std::vector<std::pair<std::string, std::function<std::string(SceneObject&)>>> pending;
};

}  // namespace

void Animator::Impl::Tell(int layer, int state, float time, Hook hook) {
  if (!entered || layer >= static_cast<int>(behaviours.size()))
    return;
  // By index: a behaviour's hook may change parameters, never the list itself.
  auto& list = behaviours[layer][state];
  if (list.empty())
    return;  // most states have none; the info copies the state's name
  // Taken once before the hooks, so each behaviour in the list gets the same speed and time even
  // when an earlier one changes a parameter.
  const AnimatorStateInfo info = Info(layer, state, time);
  for (size_t i = 0; i < list.size(); ++i) {
    StateBehaviour* b = list[i].get();
    self.GetEngine().CallHook(self, [&] {
      switch (hook) {
        case Hook::Enter:
          b->OnStateEnter(self, info);
          break;
        case Hook::Update:
          b->OnStateUpdate(self, info);
          break;
        case Hook::Exit:
          b->OnStateExit(self, info);
          break;
      }
    });
  }
}

// Sizes the lists to match every layer and state, including states without behaviours, because
// Tell indexes them by state unchecked. An entry that cannot be made is logged and skipped, and
// the rest keep their order.
void Animator::Impl::MakeBehaviours() {
  behaviours.clear();
  behaviours.resize(bound->layers.size());
  for (size_t l = 0; l < bound->layers.size(); ++l) {
    const auto& states = bound->layers[l].states;
    behaviours[l].resize(states.size());
    for (size_t s = 0; s < states.size(); ++s) {
      for (const auto& def : states[s].behaviours) {
        const std::string where =
            bound->ResourcePath() + ": state " + states[s].name + ": " + def.type + ": ";
        std::unique_ptr<StateBehaviour> made = StateBehaviourTypes::Instance().Make(def.type);
        const ComponentType* type = TypeTable::Instance().Find(def.type);
        if (!made || !type || !type->self) {
          self.GetLog().Error(where + "no state behaviour of that type");
          continue;
        }
        BehaviourReferences refs(self);
        std::string error = ReadRecordFields(*type, type->self(*made), *def.fields, refs);
        if (error.empty())
          error = refs.Settle();
        if (!error.empty()) {
          self.GetLog().Error(where + error);
          continue;
        }
        behaviours[l][s].push_back(std::move(made));
      }
    }
  }
}

// Needs a bound controller. The behaviours must exist and `entered` must be set before the loop,
// since Tell does nothing until then.
void Animator::Impl::EnterDefaults() {
  pose.Bind(self.GetTransform(), self.rig.Get(), *bound,
            [this](const std::string& key, const std::string& text) { WarnOnce(key, text); });
  MakeBehaviours();
  entered = true;
  for (size_t l = 0; l < layers.size(); ++l)
    Tell(static_cast<int>(l), layers[l].current, layers[l].currentTime, Hook::Enter);
}

}  // namespace engine
