#pragma once
// A development shortcut: the R key loads the active scene again. It acts only in development
// runs, which stand in for running inside the authoring tool; in an installed app it does nothing.
#include "engine/core/component.h"

class ShortcutManager : public engine::Component {
 public:
  void OnFrame() override;
};
