/*
 * Converts the protocol's reference frame into the host's record and gathers the data-store
 * command tables into one ordered list. The list stores pointers, so each table must outlive it.
 */
#include "RemoteApiLibrary/data/DataCommandSupport.h"

#include "RemoteApiLibrary/data/DataCommands.h"

namespace RemoteApiLibrary {

::PIData::PICoordReferenceFrame hostFrame(const RemoteApi::PIData::ReferenceFrame::Frame& frame)
{
  ::PIData::PICoordReferenceFrame out = ::PIData::PI_DEFAULT_REFFRAME;
  // Any member not assigned below keeps its value from the default frame.
  out.coordSystem = frame.system();
  if (frame.has_originlla())
    out.originLla = ::PIData::PIPoint{frame.originlla().x(), frame.originlla().y(), frame.originlla().z()};
  else
    out.originLla = ::PIData::PI_INVALID_POINT;
  out.verticalDatum = frame.vertical();
  out.userVertOffsetValue = frame.uservertoffsetvalue();
  out.magneticVariance = frame.magneticvariance();
  out.userMagVarValue = frame.usermagvarvalue();
  out.tpXOffset = frame.tpxoffset();
  out.tpYOffset = frame.tpyoffset();
  out.tpAngle = frame.tpangle();
  out.referenceTimeEci = frame.referencetimeeci();
  return out;
}

const std::vector<const CommandTable*>& dataStoreTables()
{
  // The order decides which table is offered a command first. Filled on the first call, which also
  // calls every table function named here.
  static const std::vector<const CommandTable*> tables = {
      &platformCommands(), &beamCommands(), &gateCommands(), &lobCommands(), &laserCommands(),
      &tableCommands(), &projectorCommands(), &scenarioCommands(), &customRenderingCommands(),
  };
  return tables;
}

}  // namespace RemoteApiLibrary
