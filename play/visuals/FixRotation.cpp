/*
 * Cancels any turn inherited from parents on each late update.
 */
#include "play/visuals/FixRotation.h"

#include "engine/core/Transform.h"

void FixRotation::LateUpdate() { GetTransform().SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)); }
