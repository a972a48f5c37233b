#pragma once
// ObservablePrefInt: a whole number kept in the preference store (see ObservablePref.h).
#include <string>

#include "foundation/ObservablePref.h"

class ObservablePrefInt : public ObservablePref<int> {
 public:
  using ObservablePref<int>::ObservablePref;
};
