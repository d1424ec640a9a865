/*
 * Holds calls to named operations until game time reaches them. Add checks the name and stamps a
 * due time; RunDue moves due entries out of the list before calling them, so operations may add
 * more.
 */
#include "engine/core/delayed_calls.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/type_table.h"

namespace engine {

bool DelayedCalls::Add(Component& component, const std::string& operation, float seconds) {
  const ComponentType* type = component.Type();
  // Checking here is what lets RunDue use the operation it looks up without a null test.
  if (!type || !type->FindOperation(operation)) {
    engine.GetLog().Error("Trying to call " + component.TypeName() + "." + operation + " on " +
                          component.Object().Path() + " later: there is no such operation");
    return false;
  }
  // A negative delay counts as zero; the rising order number settles ties between equal due times.
  calls.push_back({&component, &component, operation,
                   engine.GetClock().PreciseTime() + static_cast<double>(std::max(0.0f, seconds)),
                   nextOrder++});
  return true;
}

void DelayedCalls::Cancel(const Component& component) {
  std::erase_if(calls, [&](const Call& c) { return c.key == &component; });
}

void DelayedCalls::RunDue(double now) {
  // Calls made while running wait for the next pass, even with a zero delay.
  std::vector<Call> due;
  for (auto it = calls.begin(); it != calls.end();) {
    // The tolerance absorbs rounding in summed frame times: a call due at 0.3 still runs at
    // 0.2999999999.
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = calls.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& call : due) {
    Component* c = call.component.Get();
    if (!c)
      continue;
    const OperationInfo* op = c->Type()->FindOperation(call.operation);
    engine.CallHook(*c, [&] { op->call(c->Type()->self(*c)); });
  }
}

}  // namespace engine
