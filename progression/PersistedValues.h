#pragma once
// The progression classes keep their saved numbers as observables written to the
// preference store on every change; these make them.
#include <memory>
#include <string>

#include "foundation/Observable.h"

/// An integer saved under `key`, read from the store now (or `defaultValue`).
std::unique_ptr<Observable<int>> MakePersistedInt(const std::string& key, int defaultValue);
/// A real saved under `key`, read from the store now (or `defaultValue`).
std::unique_ptr<Observable<float>> MakePersistedFloat(const std::string& key, float defaultValue);
