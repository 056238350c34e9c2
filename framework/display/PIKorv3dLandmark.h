#ifndef KORV_FRAMEWORK_DISPLAY_PIKORV3DLANDMARK_H
#define KORV_FRAMEWORK_DISPLAY_PIKORV3DLANDMARK_H

// A three-dimensional landmark: a marker the host draws at a position, with a
// label, between a begin and an end time. The plug-in fills one and passes its
// address; the host reads it (and fills it on a get) in place, so the field order
// is part of the host interface.

#include <string>

#include "framework/data/PIDataRecords.h"
#include "framework/display/PIKorvTextSettings.h"

namespace PIKorvid
{
class PIKorv3dLandmark
{
public:
  PIKorv3dLandmark()
  {
    position = PIData::PIPoint{0.0, 0.0, 0.0};
    orientation = PIData::PIPoint{0.0, 0.0, 0.0};
    referenceFrame.coordSystem = PIData::PI_COORDSYS_LLA;
  }

  PIData::PIPoint position;                    // in referenceFrame (LLA: radians, radians, metres)
  PIData::PIPoint orientation;                 // yaw, pitch, roll (radians)
  PIData::PICoordReferenceFrame referenceFrame;  // what position and orientation are given in
  std::string iconName = "x";                  // icon or model drawn
  bool alphaVolume = false;                    // drawn as a translucent volume
  PIData::PIPoint scaleVolume{1.0, 1.0, 1.0};  // volume scale along its three axes
  double beginTime = -1.0;                     // first and last scenario times shown
  double endTime = -1.0;
  std::string labelString = "Landmark";
  PIKorvTextSettings textSettings;             // how the label is drawn
};
}

#endif
