#pragma once
// ObservablePrefFloat: a real number kept in the preference store (see ObservablePref.h).
#include <string>

#include "foundation/ObservablePref.h"

class ObservablePrefFloat : public ObservablePref<float> {
 public:
  using ObservablePref<float>::ObservablePref;
};
