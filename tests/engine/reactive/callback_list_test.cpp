/*
 * Checks the order, removal and re-entrancy rules of a callback list. Listeners append their name,
 * operation and argument to one shared journal, so each test compares the journal with the exact
 * calls it expects. Later tests change the list, or end a listener's life, while its callbacks are
 * still held.
 */
#include "engine/reactive/callback_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The Destroyable base is what lets a list tell that the owner's life is over. End() marks that
// while the C++ object itself stays in memory, so the test can go on using its address.
struct Listener : Destroyable {
  Listener(std::string name, std::vector<std::string>* calls)
      : name(std::move(name)), calls(calls) {}
  std::string name;
  std::vector<std::string>* calls;
  void Hit(int v) { calls->push_back(name + ".Hit" + std::to_string(v)); }
  void Other(int v) { calls->push_back(name + ".Other" + std::to_string(v)); }
  void End() { EndLife(); }
};

class Callbacks : public ::testing::Test {
 protected:
  std::vector<std::string> calls;
  Listener a{"a", &calls}, b{"b", &calls};
  CallbackList<int> list;
  Callback<int> aHit = Callback<int>::Of(&a, &Listener::Hit);
  Callback<int> aOther = Callback<int>::Of(&a, &Listener::Other);
  Callback<int> bHit = Callback<int>::Of(&b, &Listener::Hit);
};

TEST_F(Callbacks, CallRunsInAddOrderAndTwiceAddedRunsTwice) {
  list.Add(bHit);
  list.Add(aHit);
  list.Add(bHit);
  list.Call(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Hit1", "a.Hit1", "b.Hit1"}));
}

TEST_F(Callbacks, EmptyListDoesNothing) {
  list.Call(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(list.Empty());
}

TEST_F(Callbacks, RemoveDeletesTheLastEqualOccurrence) {
  struct Case {
    const char* what;
    std::vector<Callback<int>*> added;
    Callback<int>* removed;
    std::vector<std::string> expected;
  };
  // The first case tells last from first: a, b, a without its last a gives a, b, while dropping
  // the first would give b, a.
  const Case cases[] = {
      {"last of two", {&aHit, &bHit, &aHit}, &aHit, {"a.Hit1", "b.Hit1"}},
      {"same object, other operation, stays", {&aHit, &aOther}, &aHit, {"a.Other1"}},
      {"same operation, other object, stays", {&aHit, &bHit}, &bHit, {"a.Hit1"}},
      {"missing: nothing changes", {&aHit, &bHit}, &aOther, {"a.Hit1", "b.Hit1"}},
      {"from an empty list", {}, &aHit, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallbackList<int> l;
    calls.clear();
    for (auto* cb : c.added)
      l.Add(*cb);
    l.Remove(*c.removed);
    l.Call(1);
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(Callbacks, EqualityIsByObjectAndOperationNotByCopy) {
  // A callback made again from the same parts removes the first one.
  list.Add(aHit);
  list.Add(bHit);
  list.Remove(Callback<int>::Of(&a, &Listener::Hit));
  list.Call(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Hit2"}));
}

// As a component destroyed without taking its callbacks back (a hook that threw before its
// Remove): the list still holds it, and a call must not reach it.
TEST_F(Callbacks, ACallbackWhoseOwnerWasDestroyedIsNotCalled) {
  list.Add(aHit);
  list.Add(bHit);
  list.Add(aOther);
  a.End();
  list.Call(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Hit1"}));
  // It can still be taken back by its parts.
  list.Remove(Callback<int>::Of(&a, &Listener::Hit));
  // Three were added and the call only skipped a's two, so one Remove leaves two: b.Hit and
  // a.Other.
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(Callbacks, CallbackThatRemovesItselfDuringCallDoesNotBreakTheCall) {
  int key = 0;
  Callback<int> self;
  // The callback is declared first and assigned here because its lambda must name it to remove it.
  // The address of key serves as its identity.
  self = Callback<int>::Make(&key, &key, [&](int v) {
    calls.push_back("self" + std::to_string(v));
    list.Remove(self);
  });
  list.Add(aHit);
  list.Add(self);
  list.Add(bHit);
  list.Call(1);
  // Removing self moves b into its place, so a plain walk by index would step over b.Hit1.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Hit1", "self1", "b.Hit1"}));
  calls.clear();
  list.Call(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Hit2", "b.Hit2"}));
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(Callbacks, CallbackAddedDuringCallWaitsForTheNextCall) {
  int key = 0;
  // Every call adds one more aHit. The first call runs none, and the second runs the one added
  // before it but not the one it adds itself, hence a single a.Hit2.
  list.Add(Callback<int>::Make(&key, &key, [&](int) { list.Add(aHit); }));
  list.Call(1);
  EXPECT_TRUE(calls.empty());
  list.Call(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Hit2"}));
}

}  // namespace
}  // namespace engine
