/*
 * Fills a host with its service families and then links two of them: the common core gets a range
 * calculator that works on the data family's scenario.
 */
#include "standin/host/Families.h"

#include <memory>

#include "standin/host/Host.h"
// One include and one line per family below.
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_core/RangeCalculations.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/DataTableFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace korvStandin
{
void installServiceFamilies(Host& host)
{
  // Where two families serve the same whole id, the later one replaces the earlier.
  // CommonCoreFamily and DataFamily must both be in place before the last statement, which uses
  // them without a null test.
  host.addFamily(std::make_unique<CommonCoreFamily>());
  host.addFamily(std::make_unique<DataFamily>());
  host.addFamily(std::make_unique<DataTableFamily>());
  host.addFamily(std::make_unique<CommonViewFamily>());
  host.addFamily(std::make_unique<GuiFamily>());
  host.addFamily(std::make_unique<DisplayFamily>());
  host.addFamily(std::make_unique<PlottingFamily>());
  host.addFamily(std::make_unique<GeoFilterFamily>());
  // Range calculations from the scenario's positions.
  host.family<CommonCoreFamily>()->setRangeCalculator(makeRangeCalculator(host.family<DataFamily>()->scenario()));
}
}
