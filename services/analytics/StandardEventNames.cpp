/*
 * Tells whether a name is standard by comparing it with the entries of All until one matches.
 */
#include "services/analytics/StandardEventNames.h"

namespace Brindlewick {

bool StandardEventNames::IsStandardEvent(std::string_view name) {
  for (std::string_view standard : All)
    if (standard == name) return true;
  return false;
}

}  // namespace Brindlewick
