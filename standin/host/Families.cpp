#include "standin/host/Families.h"

#include <memory>

#include "standin/host/Host.h"
// One include and one line per family below.

namespace korvStandin
{
void installServiceFamilies(Host& host)
{
  (void)host;
}
}
