/*
 * Runs checks in passes over two lists, one per frame and one per physics step, both through Run.
 * Each entry shares its alive flag with the Subscription handed out, so disposing only clears the
 * flag; the entry leaves its list when a pass ends.
 */
#include "engine/reactive/watch.h"

namespace engine {

Subscription WatchSystem::AddFrameCheck(const Destroyable& owner, std::function<bool()> check) {
  auto alive = std::make_shared<bool>(true);
  frameChecks.push_back(
      {owner.Token(), dynamic_cast<const Component*>(&owner), alive, std::move(check)});
  return Subscription(alive);
}

Subscription WatchSystem::AddPhysicsStepCheck(const Destroyable& owner,
                                              std::function<bool()> check) {
  auto alive = std::make_shared<bool>(true);
  stepChecks.push_back(
      {owner.Token(), dynamic_cast<const Component*>(&owner), alive, std::move(check)});
  return Subscription(alive);
}

void WatchSystem::Run(Engine& engine, std::vector<Entry>& entries) {
  // Entries added during the pass wait for the next one; index loop as the vector may grow.
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    // Tested for each entry as it is reached, because an earlier check in the same pass may have
    // disposed this one or destroyed its owner.
    if (!*entries[i].alive || entries[i].owner.expired())
      continue;
    auto check = entries[i].check;  // the vector may reallocate while it runs
    auto alive = entries[i].alive;
    // Starts true so that a check that throws below is logged and kept for the next pass.
    bool keep = true;
    if (const Component* component = entries[i].component) {
      engine.CallHook(*component, [&] { keep = check(); });
    } else {
      try {
        keep = check();
      } catch (const std::exception& e) {
        engine.GetLog().Error(std::string("Watch: ") + e.what());
      }
    }
    if (!keep)
      *alive = false;
  }
  // Erasing waits until the loop is over, so the indexes stay valid during it.
  std::erase_if(entries, [](const Entry& e) { return !*e.alive || e.owner.expired(); });
}

void WatchSystem::RunWatches() {
  Run(engine, frameChecks);
}
void WatchSystem::RunPhysicsStepStream(float) {
  Run(engine, stepChecks);
}

Subscription EveryPhysicsStep(Component& owner, std::function<void()> onStep, int count) {
  auto remaining = std::make_shared<int>(count);
  return owner.GetEngine().GetSystem<WatchSystem>().AddPhysicsStepCheck(
      owner, [onStep = std::move(onStep), remaining]() {
        // With count 2 the steps leave 1, then 0, and the second returns false; a count of 0 ends
        // at the first step without calling onStep, and a negative one is never changed.
        if (*remaining == 0)
          return false;
        if (*remaining > 0)
          --*remaining;
        onStep();
        return *remaining != 0;
      });
}

}  // namespace engine
