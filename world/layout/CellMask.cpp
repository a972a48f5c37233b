#include "world/layout/CellMask.h"

#include "foundation/BWLog.h"

CellMask::CellMask(unsigned roadMask_, unsigned wallMask, Templates templates_, float rotation_, std::string name_)
    : roadMask(roadMask_), combinedMask(roadMask_ | wallMask), templates(templates_), rotation(rotation_),
      name(std::move(name_)) {
  if ((roadMask_ & wallMask) != 0) Brindlewick::BWLog::LogError("Cell mask road and walls overlap");
}
