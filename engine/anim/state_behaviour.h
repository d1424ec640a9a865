#pragma once
// Code attached to an animator state: told when the state is entered, on every animation update
// while it plays (also while it fades in or out), and when it is left. Each animator makes its own
// instances from its controller's "behaviours" entries; their fields are read through the type
// table, so a behaviour type registers like a component:
//
//   static const engine::StateBehaviourRegistration<Jump> jump{"Jump", [](auto& t) {
//       t.Field("start", &Jump::start);
//       t.Field("matchTarget", &Jump::matchTarget);
//     }};
//
// Object references in a behaviour's fields are paths, settled when the animator starts: from the
// animated object (".", "./Child", "../Sibling") or from a root of the loaded scenes ("/Root").
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/type_table.h"

namespace engine {

class Animator;

// What a behaviour is told about its state.
struct AnimatorStateInfo {
  std::string name;
  int nameHash = 0;  // Animator::StringToHash(name)
  int layer = 0;
  float normalizedTime = 0;  // state time over clip length; the whole part counts loops
  float length = 1;          // seconds of the state's clip
  float speed = 1;           // the state's speed times its speed parameter, now
  bool loop = false;

  bool IsName(const std::string& other) const { return name == other; }
};

class StateBehaviour : public Destroyable {
 public:
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

// Makers of behaviours by registered type name.
class StateBehaviourTypes {
 public:
  static StateBehaviourTypes& Instance();
  void Add(const std::string& name, std::function<std::unique_ptr<StateBehaviour>()> make);
  // A new behaviour of the named type, or null when no such type is registered.
  std::unique_ptr<StateBehaviour> Make(const std::string& name) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<StateBehaviour>()>> makers;
};

// A state behaviour's describing: its kind, then what its registration says.
template <class Describe>
struct StateBehaviourDescribe {
  template <class Builder>
  void operator()(Builder& t) const {
    t.Kind(
        "State behaviour: an animator controller's state names it among its \"behaviours\", with "
        "its fields.");
    Describe{}(t);
  }
};

template <class T>
struct StateBehaviourRegistration {
  template <class Describe>
  [[gnu::cold]] StateBehaviourRegistration(const char* name, const Describe& /*describe*/)
      : type(name, StateBehaviourDescribe<Describe>{}) {
    static_assert(std::is_base_of_v<StateBehaviour, T>);
    StateBehaviourTypes::Instance().Add(name, [] { return std::make_unique<T>(); });
  }
  TypeRegistration<T> type;
};

}  // namespace engine
