#pragma once
// The members of a JSON object as one block: a vector of key and value kept sorted by key.
// A document's objects are built once and then only looked up in and walked, so one allocation an
// object serves better than a tree node a key: reading, walking and freeing a scene file's
// document each cost a fraction. It keeps the order and the rules of the ordered map it stands
// for, which written files and messages rely on: members are walked in the order of their keys'
// bytes, a key is there at most once, and inserting a key that is there keeps the old value.
//
// Unlike a tree's, a reference to a member lasts only until the next member is added to or
// removed from the same object.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/json_fwd.h"

namespace engine {

// Tells JsonObjectMap's constructor that the members given are already in the order of their
// keys, with no key twice.
struct SortedUnique {};
inline constexpr SortedUnique kSortedUnique{};

template <class Key, class T, class IgnoredLess, class Allocator>
class JsonObjectMap {
 public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = std::pair<Key, T>;
  using Members =
      std::vector<value_type,
                  typename std::allocator_traits<Allocator>::template rebind_alloc<value_type>>;
  using iterator = typename Members::iterator;
  using const_iterator = typename Members::const_iterator;
  using size_type = typename Members::size_type;
  using difference_type = typename Members::difference_type;
  using reference = value_type&;
  using const_reference = const value_type&;
  // Transparent, as the ordered map's: keys may be looked up as string views without a copy.
  using key_compare = std::less<>;

  JsonObjectMap() = default;
  // As a map built from a range: a key met again keeps its first value.
  template <class It>
  JsonObjectMap(It first, It last) {
    insert(first, last);
  }
  JsonObjectMap(std::initializer_list<value_type> init) { insert(init.begin(), init.end()); }
  // Members the caller has put in order, each a key (anything a Key is made from) and a value.
  template <class It>
  JsonObjectMap(SortedUnique, It first, It last) {
    members.reserve(static_cast<size_type>(std::distance(first, last)));
    for (; first != last; ++first) {
      auto&& member = *first;
      members.emplace_back(std::piecewise_construct, std::forward_as_tuple(member.first),
                           std::forward_as_tuple(std::move(member.second)));
    }
  }

  iterator begin() noexcept { return members.begin(); }
  iterator end() noexcept { return members.end(); }
  const_iterator begin() const noexcept { return members.begin(); }
  const_iterator end() const noexcept { return members.end(); }
  const_iterator cbegin() const noexcept { return members.cbegin(); }
  const_iterator cend() const noexcept { return members.cend(); }

  bool empty() const noexcept { return members.empty(); }
  size_type size() const noexcept { return members.size(); }
  size_type max_size() const noexcept { return members.max_size(); }
  void clear() noexcept { members.clear(); }
  void swap(JsonObjectMap& other) noexcept { members.swap(other.members); }

  template <class K>
  iterator find(const K& key) {
    const auto it = LowerBound(key);
    return it != members.end() && !Less(key, it->first) ? it : members.end();
  }
  template <class K>
  const_iterator find(const K& key) const {
    return const_cast<JsonObjectMap&>(*this).find(key);
  }
  template <class K>
  size_type count(const K& key) const {
    return find(key) == end() ? 0 : 1;
  }
  template <class K>
  bool contains(const K& key) const {
    return find(key) != end();
  }

  template <class K>
  T& at(const K& key) {
    const auto it = find(key);
    if (it == members.end())
      throw std::out_of_range("key not found");
    return it->second;
  }
  template <class K>
  const T& at(const K& key) const {
    return const_cast<JsonObjectMap&>(*this).at(key);
  }

  template <class K>
  T& operator[](K&& key) {
    return try_emplace(std::forward<K>(key)).first->second;
  }
  template <class K>
  const T& operator[](const K& key) const {
    return at(key);
  }

  // Adds the member unless its key is there.
  template <class K, class... Args>
  std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
    const auto it = LowerBound(key);
    if (it != members.end() && !Less(key, it->first))
      return {it, false};
    return {
        members.emplace(it, std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                        std::forward_as_tuple(std::forward<Args>(args)...)),
        true};
  }
  template <class K, class V>
  std::pair<iterator, bool> emplace(K&& key, V&& value) {
    return try_emplace(std::forward<K>(key), std::forward<V>(value));
  }
  template <class P>
  std::pair<iterator, bool> emplace(P&& member) {
    return try_emplace(std::forward<P>(member).first, std::forward<P>(member).second);
  }
  std::pair<iterator, bool> insert(const value_type& member) {
    return try_emplace(member.first, member.second);
  }
  std::pair<iterator, bool> insert(value_type&& member) {
    return try_emplace(std::move(member.first), std::move(member.second));
  }
  // A range already in order, with no key twice (as another object's members are), is taken in
  // one pass.
  template <class It>
  void insert(It first, It last) {
    if (members.empty() && IsStrictlySorted(first, last)) {
      members.assign(first, last);
      return;
    }
    for (; first != last; ++first)
      try_emplace(first->first, first->second);
  }

  iterator erase(const_iterator pos) { return members.erase(pos); }
  iterator erase(const_iterator first, const_iterator last) { return members.erase(first, last); }
  template <class K, class = std::enable_if_t<!std::is_convertible_v<const K&, const_iterator>>>
  size_type erase(const K& key) {
    const auto it = find(key);
    if (it == members.end())
      return 0;
    members.erase(it);
    return 1;
  }

  friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b) {
    return a.members == b.members;
  }
  friend bool operator<(const JsonObjectMap& a, const JsonObjectMap& b) {
    return a.members < b.members;
  }
#if defined(__cpp_lib_three_way_comparison)
  friend auto operator<=>(const JsonObjectMap& a, const JsonObjectMap& b) {
    return a.members <=> b.members;
  }
#endif

 private:
  template <class A, class B>
  static bool Less(const A& a, const B& b) {
    return key_compare{}(a, b);
  }
  template <class K>
  iterator LowerBound(const K& key) {
    return std::lower_bound(
        members.begin(), members.end(), key,
        [](const value_type& member, const K& k) { return Less(member.first, k); });
  }
  template <class It>
  static bool IsStrictlySorted(It first, It last) {
    if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                    typename std::iterator_traits<It>::iterator_category>) {
      return std::adjacent_find(first, last, [](const auto& a, const auto& b) {
               return !Less(a.first, b.first);
             }) == last;
    } else {
      return false;
    }
  }

  Members members;
};

}  // namespace engine
