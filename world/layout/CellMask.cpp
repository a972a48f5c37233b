/*
 * Folds both masks into the one Matches tests: road 1 and wall 4 combine to 5, so neighbours 3
 * match, as 3 & 5 is 1.
 */
#include "world/layout/CellMask.h"

#include "foundation/BWLog.h"

CellMask::CellMask(unsigned roadMask, unsigned wallMask, Templates templates, float rotation, std::string name)
    : roadMask(roadMask),
      combinedMask(roadMask | wallMask),
      templates(templates),
      rotation(rotation),
      name(std::move(name)) {
  if ((roadMask & wallMask) != 0) Brindlewick::BWLog::LogError("Cell mask road and walls overlap");
}
