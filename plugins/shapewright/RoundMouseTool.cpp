/*
 * Moves the round shape to the current altitude, keeping its centre's latitude and longitude, then
 * refills the panel; without a hovered point or a centre it does nothing.
 */
#include "plugins/shapewright/RoundMouseTool.h"

#include "plugins/shapewright/CylinderShape.h"
#include "pluginutils/PUDrawPoint.h"

namespace OverlayEditor
{
RoundMouseTool::RoundMouseTool(const Preferences& prefs, CylinderShape& shape) : BaseMouseTool(prefs), shape_(shape)
{
}

void RoundMouseTool::handleAltitudeChange_()
{
  const PluginUtils::PUDrawPoint* centre = shape_.centerPt();
  if (hoverPt_ == nullptr || centre == nullptr)
    return;
  shape_.setCenter(korvCore::Vec3(centre->getLatitude(), centre->getLongitude(), getCurrentAltitude_()));
  shape_.fillGui();
}
}
