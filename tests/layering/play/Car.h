#pragma once
// A play header that includes its own layer, the ones below and the engine: allowed.
#include "engine/core/SceneObject.h"
#include "play/Other.h"
#include "world/Grid.h"
#include "foundation/Handler.h"
