/*
 * Holds one shared set of hooks, constructed on first use.
 */
#include "progression/ProgressionHooks.h"

ProgressionHooks& ProgressionHooks::Get() {
  static ProgressionHooks hooks;
  return hooks;
}
