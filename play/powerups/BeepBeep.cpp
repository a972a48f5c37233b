#include "play/powerups/BeepBeep.h"
