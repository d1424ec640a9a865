#pragma once
// Picking, testing and clamping elements of a growable list (std::vector) or a fixed array
// (std::array). The "empty value" of an element type is its value-initialised one: null for
// pointers and references held as pointers, zero for numbers.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/random.h"

class ListExtentions {
 public:
  // A uniformly chosen element, through the engine's random numbers (engine.GetRandom()); the
  // collection must not be empty.
  template <class T>
  static const T& GetRandom(engine::Random& random, const std::vector<T>& list) {
    int index;
    return GetRandom(random, list, index);
  }
  template <class T>
  static const T& GetRandom(engine::Random& random, const std::vector<T>& list, int& index) {
    index = RandomIndex(random, list.size());
    return list[static_cast<size_t>(index)];
  }
  template <class T, size_t N>
  static const T& GetRandom(engine::Random& random, const std::array<T, N>& array) {
    int index;
    return GetRandom(random, array, index);
  }
  template <class T, size_t N>
  static const T& GetRandom(engine::Random& random, const std::array<T, N>& array, int& index) {
    index = RandomIndex(random, N);
    return array[static_cast<size_t>(index)];
  }

  template <class T>
  static bool IsIndexOutOfRange(const std::vector<T>& list, int index) {
    return OutOfRange(list.size(), index);
  }
  template <class T, size_t N>
  static bool IsIndexOutOfRange(const std::array<T, N>&, int index) {
    return OutOfRange(N, index);
  }

  template <class T>
  static bool TryGetValue(const std::vector<T>& list, int index, T& value) {
    return TryGet(list.data(), list.size(), index, value);
  }
  template <class T, size_t N>
  static bool TryGetValue(const std::array<T, N>& array, int index, T& value) {
    return TryGet(array.data(), N, index, value);
  }

  // The element at `index` clamped to the list (not the clamped index): the empty value for an
  // empty list.
  template <class T>
  static T ClampIndex(const std::vector<T>& list, int index) {
    if (list.empty())
      return T{};
    if (index <= 0)
      return list.front();
    if (index >= static_cast<int>(list.size()))
      return list.back();
    return list[static_cast<size_t>(index)];
  }

  // True when the count is index + 1 (so an empty list and -1 count as last).
  template <class T>
  static bool IsLast(const std::vector<T>& list, int index) {
    return static_cast<long long>(list.size()) == static_cast<long long>(index) + 1;
  }

 private:
  static int RandomIndex(engine::Random& random, size_t count) {
    return random.Range(0, static_cast<int>(count));
  }
  static bool OutOfRange(size_t count, int index) {
    return index < 0 || static_cast<size_t>(index) >= count;
  }
  template <class T>
  static bool TryGet(const T* data, size_t count, int index, T& value) {
    if (OutOfRange(count, index)) {
      value = T{};
      return false;
    }
    value = data[index];
    return true;
  }
};
