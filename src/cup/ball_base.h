#pragma once
// The base of what a cup throws: a body that leaves with exactly the throw's velocity.
#include "engine/core/component.h"
#include "src/cup/protocol_interfaces.h"

namespace engine {
class RigidBody;
}

class BallBase : public engine::Component, public IShotter {
 public:
  void OnCreated() override;
  void Shot(const ShotData& shotData) override;

  engine::RigidBody* rigidBody() const { return _rigidBody; }

 protected:
  engine::RigidBody* _rigidBody = nullptr;
  engine::Transform* _transform = nullptr;
};
