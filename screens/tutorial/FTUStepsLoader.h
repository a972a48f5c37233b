#pragma once
// FTUStepsLoader: reads the tutorial's steps from a JSON asset (assets/Tutorial/):
//
//   {"steps": [{"kind": "FTUForceStartGame", "stepId": "FirstRun",
//               "ftuTrigger": "NONE", "skipMenuOnLaunch": true}, ...]}
//
// "kind" is one of FTUStep, FTUForceStartGame, FTUClaimFirstGift, FTUGoToGarage and
// FTUBuyGacha (which also names its "forceCharacter"); "ftuTrigger" names a trigger;
// "skipMenuOnLaunch" is optional (false). A step that cannot be read is left out with
// an error line naming the file, the step and what to fix; the others still load.
#include <memory>
#include <string>
#include <vector>

#include "screens/tutorial/FTUStep.h"

class FTUStepsLoader {
 public:
  /// The shipped tutorial's file.
  static std::string DefaultFile();
  /// The steps of the file at `path`, in order (none, with an error line, when the file
  /// cannot be read or is not a step list).
  static std::vector<std::unique_ptr<FTUStep>> Load(const std::string& path);
  /// The steps of `text`; `origin` names the source in error lines.
  static std::vector<std::unique_ptr<FTUStep>> Parse(const std::string& text, const std::string& origin);
};
