#pragma once
// ObservablePrefString: a text kept in the preference store (see ObservablePref.h).
#include <string>

#include "foundation/ObservablePref.h"

class ObservablePrefString : public ObservablePref<std::string> {
 public:
  using ObservablePref<std::string>::ObservablePref;
};
