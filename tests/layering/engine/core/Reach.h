#pragma once
// An engine header that includes a game header: the layer check refuses it.
#include "foundation/Handler.h"
