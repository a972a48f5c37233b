#pragma once
// ObservablePrefBool: a switch kept in the preference store as 1 or 0 (see ObservablePref.h).
#include <string>

#include "foundation/ObservablePref.h"

class ObservablePrefBool : public ObservablePref<bool> {
 public:
  using ObservablePref<bool>::ObservablePref;
};
