#include "src/core/facebook_script.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/platform/app_events.h"

void FacebookScript::Report() {
  engine::AppEventsSystem& events = GetEngine().GetSystem<engine::AppEventsSystem>();
  if (events.IsInitialized()) {
    events.ReportActivation();
    return;
  }
  // The service outlives every component, so the completion may run after this one has gone.
  events.Init([&events] { events.ReportActivation(); });
}

static const engine::TypeRegistration<FacebookScript> facebookScript{"FacebookScript",
                                                                     [](auto&) {}};
