#pragma once
// Ordered multicast lists: adding appends; removing deletes the last occurrence of an equal
// callback (the same object and the same operation) and ignores one that is not there; calling
// runs every callback in the order they were added, and an empty list does nothing. A callback
// added twice runs twice.
#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class Callback {
 public:
  Callback() = default;

  // A member operation of an engine object (a component, a scene object, an asset); equal to any
  // other Callback of the same object and operation. The object is held as a Ref: once it is
  // destroyed, calling the callback does nothing, so a list never calls into freed memory.
  template <class T>
  static Callback Of(T* object, void (T::*operation)(Args...)) {
    static_assert(std::is_base_of_v<Destroyable, T>,
                  "a member callback's owner is an engine object; Make takes any other");
    Callback c;
    c.object = object;
    static_assert(sizeof(operation) <= sizeof(c.operationKey));
    std::memcpy(c.operationKey, &operation, sizeof(operation));
    c.call = [owner = Ref<T>(object), operation](Args... args) {
      if (T* o = owner.Get())
        (o->*operation)(args...);
    };
    return c;
  }
  // A free-standing function, equal only to callbacks made with the same object and key.
  static Callback Make(const void* object, const void* key, std::function<void(Args...)> call) {
    Callback c;
    c.object = object;
    std::memcpy(c.operationKey, &key, sizeof(key));
    c.call = std::move(call);
    return c;
  }

  bool operator==(const Callback& other) const {
    return object == other.object &&
           std::memcmp(operationKey, other.operationKey, sizeof(operationKey)) == 0;
  }
  void operator()(Args... args) const {
    if (call)
      call(args...);
  }
  const void* Object() const { return object; }

 private:
  const void* object = nullptr;
  unsigned char operationKey[2 * sizeof(void*)] = {};
  std::function<void(Args...)> call;
};

template <class... Args>
class CallbackList {
 public:
  void Add(const Callback<Args...>& callback) { callbacks.push_back(callback); }
  void Remove(const Callback<Args...>& callback) {
    auto it = std::find(callbacks.rbegin(), callbacks.rend(), callback);
    if (it != callbacks.rend())
      callbacks.erase(std::next(it).base());
  }
  // Runs the callbacks present when the call starts, even if one of them changes the list.
  void Call(Args... args) const {
    const auto copy = callbacks;
    for (const auto& c : copy)
      c(args...);
  }
  void Clear() { callbacks.clear(); }
  bool Empty() const { return callbacks.empty(); }
  int Count() const { return static_cast<int>(callbacks.size()); }

 private:
  std::vector<Callback<Args...>> callbacks;
};

}  // namespace engine
