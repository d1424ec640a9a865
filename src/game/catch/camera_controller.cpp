/*
 * Registers the marker type by name, with no fields or operations to expose.
 */
#include "src/game/catch/camera_controller.h"

#include "engine/core/type_table.h"

static const engine::TypeRegistration<CameraController> cameraControllerType{"CameraController",
                                                                             [](auto&) {}};
