#include "engine/core/json_quick_reader.h"

#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/json_scanner.h"

namespace engine {

namespace {

class QuickReader : JsonScanner {
 public:
  QuickReader(std::string_view text, int maxDepth) : JsonScanner(text), maxDepth(maxDepth) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0))
      return false;
    SkipSpace();
    return at == end;
  }

 private:
  // `depth` counts the containers around the value, as the library's depth check does.
  bool Value(Json& out, int depth) {
    if (at == end)
      return false;
    if (*at == '{')
      return Object(out, depth);
    if (*at == '[')
      return Array(out, depth);
    return Scalar([&out](auto&& value) { out = std::forward<decltype(value)>(value); });
  }

  // Reads a string, a number or a word and makes its value with make(value), so that a member or
  // an item is made in its place rather than moved there.
  template <class Make>
  bool Scalar(Make&& make) {
    switch (*at) {
      case '"': {
        std::string_view text;
        if (!String(text))
          return false;
        make(std::string(text));
        return true;
      }
      case 't':
      case 'f':
      case 'n':
        return Word(make);
      default: {
        ScannedNumber number;
        if (!Number(number))
          return false;
        number.Make(make);
        return true;
      }
    }
  }

  template <class Make>
  bool Word(Make& make) {
    if (Literal("true"))
      make(true);
    else if (Literal("false"))
      make(false);
    else if (Literal("null"))
      make(nullptr);
    else
      return false;
    return true;
  }

  // A container is read into a value of its own, then moved onto the stack below that gathers
  // it: its own items go on the stacks first, which may move whatever stands on them. Anything
  // else is made where it is to stay.
  bool AtContainer() const { return at != end && (*at == '{' || *at == '['); }

  // The members gather on a stack shared by every object being read, keyed by views of the text,
  // and go to the object whole, in the order of their keys, once it closes.
  bool Object(Json& out, int depth) {
    if (depth >= maxDepth)
      return false;
    ++at;
    SkipSpace();
    if (at != end && *at == '}') {
      ++at;
      out = Json(Json::value_t::object);
      return true;
    }
    const size_t first = members.size();
    const size_t firstEscaped = escapedKeys.size();
    while (true) {
      std::string_view key;
      if (at == end || *at != '"' || !String(key))
        return false;
      // A key with escapes is in the scratch space, which the value's own strings take next.
      if (key.data() == scratch.data())
        key = escapedKeys.emplace_back(key);
      SkipSpace();
      if (at == end || *at != ':')
        return false;
      ++at;
      SkipSpace();
      if (AtContainer()) {
        Json value;
        if (!Value(value, depth + 1))
          return false;
        members.emplace_back(key, std::move(value));
      } else if (at == end || !Scalar([&](auto&& value) {
                   members.emplace_back(key, std::forward<decltype(value)>(value));
                 })) {
        return false;
      }
      SkipSpace();
      if (at == end)
        return false;
      if (*at == '}') {
        ++at;
        break;
      }
      if (*at != ',')
        return false;
      ++at;
      SkipSpace();
    }
    const auto from = members.begin() + static_cast<std::ptrdiff_t>(first);
    const auto last = SortMembers(from, members.end());
    out = Json(Json::object_t(kSortedUnique, std::make_move_iterator(from),
                              std::make_move_iterator(last)));
    members.erase(from, members.end());
    if (escapedKeys.size() > firstEscaped)
      escapedKeys.resize(firstEscaped);
    return true;
  }

  // Puts an object's members in the order of their keys; of a key met twice the last value stays,
  // as the library's parser keeps it. Returns the end of the members kept. An object has a few
  // members, often nearly in order: an insertion sort, which keeps equal keys in the order read.
  using Member = std::pair<std::string_view, Json>;
  using MemberIt = std::vector<Member>::iterator;
  static MemberIt SortMembers(MemberIt from, MemberIt to) {
    bool twice = false;
    for (auto it = from + 1; it < to; ++it) {
      if (!(it->first <= (it - 1)->first))
        continue;
      if (it->first == (it - 1)->first) {
        twice = true;
        continue;
      }
      Member moving = std::move(*it);
      auto hole = it;
      do {
        *hole = std::move(*(hole - 1));
        --hole;
      } while (hole != from && moving.first < (hole - 1)->first);
      twice = twice || (hole != from && moving.first == (hole - 1)->first);
      *hole = std::move(moving);
    }
    if (!twice)
      return to;
    // The last of each run of equal keys stays.
    auto kept = from;
    for (auto it = from; it < to; ++it) {
      if (it + 1 < to && (it + 1)->first == it->first)
        continue;
      if (kept != it)
        *kept = std::move(*it);
      ++kept;
    }
    return kept;
  }

  // The items gather on a stack shared by every array being read and go to the array whole, so
  // that it is allocated once at its size rather than grown item by item.
  bool Array(Json& out, int depth) {
    if (depth >= maxDepth)
      return false;
    ++at;
    SkipSpace();
    if (at != end && *at == ']') {
      ++at;
      out = Json(Json::value_t::array);
      return true;
    }
    const size_t first = pending.size();
    while (true) {
      if (AtContainer()) {
        Json item;
        if (!Value(item, depth + 1))
          return false;
        pending.push_back(std::move(item));
      } else if (at == end || !Scalar([&](auto&& value) {
                   pending.emplace_back(std::forward<decltype(value)>(value));
                 })) {
        return false;
      }
      SkipSpace();
      if (at == end)
        return false;
      if (*at == ']') {
        ++at;
        break;
      }
      if (*at != ',')
        return false;
      ++at;
      SkipSpace();
    }
    const auto from = pending.begin() + static_cast<std::ptrdiff_t>(first);
    out =
        Json(Json::array_t(std::make_move_iterator(from), std::make_move_iterator(pending.end())));
    pending.erase(from, pending.end());
    return true;
  }

  int maxDepth;
  std::vector<Json> pending;            // the items of the arrays being read, innermost last
  std::vector<Member> members;          // the members of the objects being read, innermost last
  std::deque<std::string> escapedKeys;  // their keys that had escapes, which the views see
};

}  // namespace

bool QuickReadJson(std::string_view text, Json& out, int maxDepth) {
  // A byte-order mark the library skips; it is rare enough to leave to it.
  if (text.empty() || static_cast<unsigned char>(text.front()) == 0xEF)
    return false;
  return QuickReader(text, maxDepth).Document(out);
}

}  // namespace engine
