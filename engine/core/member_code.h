#pragma once
// How the type table reaches a field or an operation of a registered type: a plain function given
// the bytes of the member pointer, and the steps from the self it is called with to the type that
// declared the member. Building the table, and the copies a type makes of the fields it takes from
// a base, then copy bytes; a std::function per field ran code of its own, one function for each
// field, to copy and to destroy its value, and in the browser each such function is compiled the
// first time it runs, all of them before the first frame.
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The bytes of a member pointer (to data or to a function), for a plain function to use again.
class MemberBytes {
 public:
  template <class M>
  static MemberBytes Of(const M& member) {
    static_assert(std::is_trivially_copyable_v<M> && sizeof(M) <= kSize);
    MemberBytes out;
    std::memcpy(out.bytes.data(), &member, sizeof member);
    return out;
  }
  template <class M>
  M As() const {
    M member{};
    std::memcpy(&member, bytes.data(), sizeof member);
    return member;
  }

 private:
  static constexpr std::size_t kSize = 16;  // a member function pointer, where it is widest
  alignas(8) std::array<unsigned char, kSize> bytes{};
};

// One step from a registered type's self to that of a type it takes fields from: its base class,
// or a record it holds as a member.
struct SelfStep {
  void* (*to)(const MemberBytes& member, void* self) = nullptr;
  const void* (*toConst)(const MemberBytes& member, const void* self) = nullptr;
  MemberBytes member;
};

// A field's reading or writing, or an operation: `code` with the member's bytes, called on the
// self reached from the one given through `steps` (nearest first; none for the type's own).
template <class Self, class R, class... Args>
class MemberCode {
 public:
  using Code = R (*)(const MemberBytes& member, Self* self, Args... args);
  MemberCode() = default;
  MemberCode(Code code, const MemberBytes& member) : code(code), member(member) {}

  R operator()(Self* self, Args... args) const {
    for (const SelfStep& step : steps) {
      if constexpr (std::is_const_v<Self>)
        self = step.toConst(step.member, self);
      else
        self = step.to(step.member, self);
    }
    return code(member, self, std::forward<Args>(args)...);
  }
  explicit operator bool() const { return code != nullptr; }

  // The same member reached from the self of a type that takes it through `step`.
  MemberCode Through(const SelfStep& step) const {
    MemberCode out = *this;
    out.steps.insert(out.steps.begin(), step);
    return out;
  }

 private:
  Code code = nullptr;
  MemberBytes member;
  std::vector<SelfStep> steps;
};

}  // namespace engine
