#ifndef KORV_GEOFILTER_GEOFILTERICONS_H
#define KORV_GEOFILTER_GEOFILTERICONS_H

// The 13 x 13 icons of the zone frames, drawn in code: the arrows of the vertex
// move buttons and the pencil of the Draw button. Each is a new, not yet created
// icon owned by the caller; transparent where nothing is drawn.

namespace FX
{
class FXApp;
class FXIcon;
}

namespace geoFilterIcons
{
FX::FXIcon* newUpArrowIcon(FX::FXApp* app);
FX::FXIcon* newDownArrowIcon(FX::FXApp* app);
FX::FXIcon* newEditIcon(FX::FXApp* app);
}

#endif
