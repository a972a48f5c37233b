#pragma once
// A world header that reaches up into play: the layer check refuses it.
#include "world/Grid.h"
#include "play/Car.h"
