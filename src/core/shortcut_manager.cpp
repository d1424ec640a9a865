#include "src/core/shortcut_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/input/input.h"

void ShortcutManager::OnFrame() {
  engine::Engine& engine = GetEngine();
  if (!engine.IsDevelopment())
    return;
  const auto* input = engine.FindSystem<engine::InputSystem>();
  if (!input || !input->KeyDown("R"))
    return;
  // The start-up scene's objects live on across loads, so loading it again would make a second
  // interface root; until a stage is loaded there is nothing to reload.
  const int active = engine.ActiveScene().BuildIndex();
  if (active <= 0)
    return;
  engine.LoadScene(active);  // at the start of the next frame
}

static const engine::TypeRegistration<ShortcutManager> shortcutManager{"ShortcutManager",
                                                                       [](auto&) {}};
