#include "engine/physics/joint.h"

#include "engine/core/engine.h"
#include "engine/core/type_table.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

static const TypeRegistration<BallSocketJoint> ballSocketJointType{
    "BallSocketJoint", [](auto& t) {
      t.Field("connectedBody", &BallSocketJoint::connectedBody);
      t.Field("anchor", &BallSocketJoint::anchor);
    }};
static const TypeRegistration<HingeJoint> hingeJointType{"HingeJoint", [](auto& t) {
                                                           t.Field("connectedBody",
                                                                   &HingeJoint::connectedBody);
                                                           t.Field("anchor", &HingeJoint::anchor);
                                                           t.Field("axis", &HingeJoint::axis);
                                                         }};

void Joint::OnActivated() {
  world = &GetEngine().GetSystem<PhysicsWorld>();
  world->Add(*this);
}

void Joint::OnDeactivated() {
  if (world)
    world->Remove(*this);
}

}  // namespace engine
