#pragma once
// The whole tween layer: easing curves, tween and sequence handles, the creation functions and
// the system that runs them.
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/value_tweens.h"
