#ifndef KORV_PLUGINS_SHAPEWRIGHT_ROUNDMOUSETOOL_H
#define KORV_PLUGINS_SHAPEWRIGHT_ROUNDMOUSETOOL_H

// What the tools of the round shapes share: the shape they draw and edit, the
// handle found last and the orange preview copy. The wheel over a handle lifts the
// whole shape (its centre) to the new altitude.

#include "plugins/shapewright/BaseMouseTool.h"

namespace OverlayEditor
{
class CylinderShape;

class RoundMouseTool : public BaseMouseTool
{
public:
  // The handle found last (0 none, 1 centre, then the tool's own numbering).
  int handle() const { return handle_; }
  CylinderShape* preview() const { return preview_; }

protected:
  RoundMouseTool(const Preferences& prefs, CylinderShape& shape);

  void handleAltitudeChange_() override;

  CylinderShape& shape_;
  int handle_ = 0;
  // Owned; deleted by the concrete tool's destructor after its own deactivate().
  CylinderShape* preview_ = nullptr;
};
}

#endif
