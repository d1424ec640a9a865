#pragma once
// Ordered multicast lists: adding appends; removing deletes the last occurrence of an equal
// callback (the same object and the same operation) and ignores one that is not there; calling
// runs every callback in the order they were added, and an empty list does nothing. A callback
// added twice runs twice.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Callback {
 public:
  Callback() = default;

  // A member operation of an object; equal to any other Callback of the same object and
  // operation.
  template <class T>
  static Callback Of(T* object, void (T::*operation)(Args...)) {
    Callback c;
    c.object = object;
    static_assert(sizeof(operation) <= sizeof(c.operationKey));
    std::memcpy(c.operationKey, &operation, sizeof(operation));
    c.call = [object, operation](Args... args) { (object->*operation)(args...); };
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
