#pragma once
// Reports each activation of the app to the app-events service: once when the component is
// created and again each time the app comes back from the background, initialising the service
// first where that has not happened yet.
#include "engine/core/component.h"

class FacebookScript : public engine::Component {
 public:
  void OnCreated() override { Report(); }
  void OnResumed() override { Report(); }

 private:
  void Report();
};
