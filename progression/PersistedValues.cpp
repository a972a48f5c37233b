/*
 * Creates preference-backed observables and hands them to the caller as plain observables, so the
 * owning classes need not depend on the concrete preference types.
 */
#include "progression/PersistedValues.h"

#include "foundation/ObservablePrefFloat.h"
#include "foundation/ObservablePrefInt.h"

std::unique_ptr<Observable<int>> MakePersistedInt(const std::string& key, int defaultValue) {
  return std::make_unique<ObservablePrefInt>(key, defaultValue);
}

std::unique_ptr<Observable<float>> MakePersistedFloat(const std::string& key, float defaultValue) {
  return std::make_unique<ObservablePrefFloat>(key, defaultValue);
}
