#pragma once
// ObservablePrefDateTime: an instant kept in the preference store to the whole second
// (stored as UTC text, see BWPlayerPrefs); a fraction of a second is cut on loading.
#include <string>

#include "foundation/ObservablePref.h"

class ObservablePrefDateTime : public ObservablePref<Brindlewick::DateTime> {
 public:
  using ObservablePref<Brindlewick::DateTime>::ObservablePref;
  /// The stored text form of the instant.
  std::string ToString() const override { return Brindlewick::BWPlayerPrefs::FormatDate(Value()); }
};
