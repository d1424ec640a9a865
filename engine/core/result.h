#pragma once
// The one way a loader or reader of outside data says why it refused: it returns a Result, the
// value it read or the Error. The Error names the file, the place in it and what is wrong, and
// its Text() is the message people read ("assets/scenes/03_golf.json:4:7: syntax error ...",
// "preferences.json: /save: not an object"). The caller decides what a refusal means: log it,
// refuse the run, or go on without.
//
//   Result<std::string> text = ReadRegularFile(file);
//   if (!text)
//     return text.GetError();
//   Use(*text);
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string file;   // the file, or what stands for one in messages; may be empty
  int line = 0;       // 1-based; 0 when the place is not a line
  int column = 0;     // 1-based within the line; 0 when not known
  std::string place;  // where else in it: a JSON pointer, an object path and field; may be empty
  std::string what;   // what is wrong

  // "file:line:column: place: what", leaving out the parts that are not there.
  std::string Text() const;
  // The same Error, found in a document read from `name`.
  Error InFile(std::string name) && {
    file = std::move(name);
    return std::move(*this);
  }
};

// A value of T, or the Error why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return state.index() == 0; }
  explicit operator bool() const { return Ok(); }

  T& Value() & {
    assert(Ok());
    return std::get<0>(state);
  }
  const T& Value() const& {
    assert(Ok());
    return std::get<0>(state);
  }
  T&& Value() && {
    assert(Ok());
    return std::get<0>(std::move(state));
  }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  const Error& GetError() const {
    assert(!Ok());
    return std::get<1>(state);
  }

 private:
  std::variant<T, Error> state;
};

// Done, or the Error why not: for what returns nothing else.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error(std::move(error)) {}

  bool Ok() const { return !error; }
  explicit operator bool() const { return Ok(); }

  const Error& GetError() const {
    assert(!Ok());
    return *error;
  }

 private:
  std::optional<Error> error;
};

using Status = Result<void>;

}  // namespace engine
