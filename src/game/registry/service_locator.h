#pragma once
// The stage's registry: how goals, fail zones, bounces and the runner reach the player, the power
// controller and the runner. Each stage scene holds one; the newest one created is `i`.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/game/power/i_power_controller.h"
#include "src/game/registry/player_controller.h"
#include "src/game/runner/i_move_controller.h"

class ServiceLocator : public engine::Component {
 public:
  engine::Ref<MyAssets::Scripts::GameScene::Player::PlayerController> playerController;
  engine::Ref<MyAssets::Scripts::GameScene::level11::IPowerController> powerController;
  engine::Ref<MyAssets::Scripts::GameScene::Level14::IMoveController> iMoveController;

  // The registry of the current scene. It reads as empty once that registry is destroyed, until
  // the next scene's registry is created.
  static engine::Ref<ServiceLocator> i;

  void OnCreated() override;
};
