#pragma once
// A profile that has been through the tutorial, so a fresh benchmark scene opens on the
// menu rather than the first launch's forced run.
#include <string>

#include "foundation/BWPlayerPrefs.h"
#include "screens/tutorial/FTUManager.h"
#include "screens/tutorial/FTUStepsLoader.h"

namespace benchsupport {

/// Saves every step of the shipped tutorial as done (the preferences initialised).
inline void MarkTutorialDone() {
  for (const auto& step : FTUStepsLoader::Load(FTUStepsLoader::DefaultFile()))
    Brindlewick::BWPlayerPrefs::SetBool(std::string(FTUManager::CompletedStepKeyPrefix) + step->StepId(), true);
}

}  // namespace benchsupport
