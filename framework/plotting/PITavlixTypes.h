#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXTYPES_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXTYPES_H

// Values and in-place structures of the plotting host's services: plot kinds, plot
// and plot-pair settings, the description of a plot pair's column and the gate of a
// three-dimensional array. The plotting host reads and writes PlotDataColumn_t and
// PIPlotGatePoint in place, so their member order and widths are part of the host
// interface (64-bit Linux, natural alignment; PITavlixTypes.cpp pins the offsets).
//
// Everything here is defined in this header, so the stand-in host can read the
// structures without linking the wrappers.
//
// Units: unit codes are UTILS::UnitType_t values; colours are 32-bit numbers whose
// format is the plotting host's; plot and event times are on the plot's time axis.

#include <string>

namespace UTILS
{
// Unit code, carried to and from the plotting host as its int value (0 = no unit).
enum UnitType_t : int;
}

namespace PITavlix
{
// The graphic handle of "no graphic": what the graphic creations answer when
// nothing was drawn.
void* const BAD_GRAPHIC = nullptr;

// Plot kinds. 12 to 39 name no kind: the widget-like kinds form a second block.
// The underlying type is fixed: any number the host answers is carried as it came.
enum PIPlotType_t : int
{
  PLOTTYPE_SCATTER = 0,
  PLOTTYPE_GEOGRAPHIC = 1,
  PLOTTYPE_ASCOPE = 2,
  PLOTTYPE_RTI = 3,
  PLOTTYPE_TEXT = 4,
  PLOTTYPE_BAR = 5,
  PLOTTYPE_LIGHT = 6,
  PLOTTYPE_DIAL = 7,
  PLOTTYPE_ATTITUDE = 8,
  PLOTTYPE_TRACKSTATUS = 9,
  PLOTTYPE_POLAR = 10,
  PLOTTYPE_RANGEDOPPLER = 11,
  PLOTTYPE_BUTTON = 40,
  PLOTTYPE_TEXTFIELD = 41,
  PLOTTYPE_LEGEND = 42,
  PLOTTYPE_LABEL = 43,
  PLOTTYPE_GRADIENT = 44,
  PLOTTYPE_SLIDER = 45
};

// Whether `type` is one of the plot kinds above.
inline bool isPlotType(int type)
{
  return (type >= PLOTTYPE_SCATTER && type <= PLOTTYPE_RANGEDOPPLER) ||
         (type >= PLOTTYPE_BUTTON && type <= PLOTTYPE_SLIDER);
}

// Settings of a plot, 0 to 123 without gaps. Text settings travel through the string
// channel of the option requests, every other kind as a double.
enum PIPlotSetting_t
{
  PLOTSET_NAME, PLOTSET_TABNAME, PLOTSET_SHOWN, PLOTSET_BGCOLOR,  // 0
  PLOTSET_OUTLINECOLOR, PLOTSET_X, PLOTSET_Y, PLOTSET_WIDTH,  // 4
  PLOTSET_HEIGHT, PLOTSET_USEPERCENT, PLOTSET_ADJUSTONTALO, PLOTSET_DATAMIN_X,  // 8
  PLOTSET_DATAMAX_X, PLOTSET_DATAMIN_Y, PLOTSET_DATAMAX_Y, PLOTSET_UNITS_X,  // 12
  PLOTSET_UNITS_Y, PLOTSET_NUMGRIDS_X, PLOTSET_NUMGRIDS_Y, PLOTSET_AXISWIDTH,  // 16
  PLOTSET_GRIDWIDTH, PLOTSET_AXISCOLOR, PLOTSET_GRIDCOLOR, PLOTSET_GRIDFILLCOLOR,  // 20
  PLOTSET_PRECISION_X, PLOTSET_PRECISION_Y, PLOTSET_MODULATE_X, PLOTSET_MODULATE_Y,  // 24
  PLOTSET_MODULATE_MINX, PLOTSET_MODULATE_MAXX, PLOTSET_MODULATE_MINY, PLOTSET_MODULATE_MAXY,  // 28
  PLOTSET_TITLE_LABEL, PLOTSET_TITLE_FONT, PLOTSET_TITLE_COLOR, PLOTSET_TITLE_SHOWN,  // 32
  PLOTSET_X_LABEL, PLOTSET_X_FONT, PLOTSET_X_COLOR, PLOTSET_X_SHOWN,  // 36
  PLOTSET_Y_LABEL, PLOTSET_Y_FONT, PLOTSET_Y_COLOR, PLOTSET_Y_SHOWN,  // 40
  PLOTSET_XDATA_FONT, PLOTSET_XDATA_COLOR, PLOTSET_XDATA_SHOWN, PLOTSET_YDATA_FONT,  // 44
  PLOTSET_YDATA_COLOR, PLOTSET_YDATA_SHOWN, PLOTSET_ADDUNITS_X, PLOTSET_ADDUNITS_Y,  // 48
  PLOTSET_TIMELINE_SHOWN, PLOTSET_TIMELINE_COLOR, PLOTSET_TIMELINE_STYLE, PLOTSET_TIMELINE_PCT,  // 52
  PLOTSET_GATETEXT_HEIGHT, PLOTSET_GATETEXT_COLOR, PLOTSET_DRAWGATES, PLOTSET_AUTOFIT_X,  // 56
  PLOTSET_AUTOFIT_Y, PLOTSET_TIMEAXIS_Y, PLOTSET_SCROLLTIME, PLOTSET_COLORBYSLICE,  // 60
  PLOTSET_STATICGRID_SHOWN, PLOTSET_STATICGRID_COLOR, PLOTSET_STATICGRID_FONT, PLOTSET_STATICGRID_STYLE,  // 64
  PLOTSET_STATICGRID_DENSITY, PLOTSET_RTI_TIMEMODE, PLOTSET_RTI_LABELDENSITY, PLOTSET_PLOTTHEME,  // 68
  PLOTSET_NUMERICBASE_X, PLOTSET_NUMERICBASE_Y, PLOTSET_EVENT_FONT, PLOTSET_EVENT_COLOR,  // 72
  PLOTSET_EVENT_SHOWN, PLOTSET_EVENT_BGCOLOR, PLOTSET_INVALID_COLOR, PLOTSET_NODATA_COLOR,  // 76
  PLOTSET_TRACKSTATUS_BARHEIGHT, PLOTSET_BARTEXTURE, PLOTSET_TRACKSTATUS_T0REF,  // 80
  PLOTSET_TRACKSTATUS_MAXTIMELATE, PLOTSET_LIGHTSHAPE, PLOTSET_SCROLL_X_ENABLE, PLOTSET_SCROLL_X_LEAD,  // 83
  PLOTSET_SCROLL_X_FOLLOW, PLOTSET_SCROLL_Y_ENABLE, PLOTSET_SCROLL_Y_LEAD, PLOTSET_SCROLL_Y_FOLLOW,  // 87
  PLOTSET_HALIGN, PLOTSET_VALIGN, PLOTSET_AUTO_ONETOONE, PLOTSET_CYCLICALX_ENABLE,  // 91
  PLOTSET_CYCLICALX_MIN, PLOTSET_CYCLICALX_MAX, PLOTSET_CYCLICALY_ENABLE, PLOTSET_CYCLICALY_MIN,  // 95
  PLOTSET_CYCLICALY_MAX, PLOTSET_DRAWCOLUMNGRIDS, PLOTSET_DRAWROWGRIDS, PLOTSET_PADLEFT,  // 99
  PLOTSET_PADRIGHT, PLOTSET_PADBETWEEN, PLOTSET_STATICGRID_XUNITS, PLOTSET_STATICGRID_YUNITS,  // 103
  PLOTSET_PLOTASSOCIATION, PLOTSET_SNAPTOPLOT, PLOTSET_SLIDERMODE, PLOTSET_SLIDERORIENTATION,  // 107
  PLOTSET_CODEBEHIND, PLOTSET_FRAMESTYLE, PLOTSET_SINGLELINE, PLOTSET_SHOWTOOLTIP,  // 111
  PLOTSET_SHOWSELECTEDBANDS, PLOTSET_SELECTEDBANDSCOLOR, PLOTSET_SUBPLOT_AXISCOLOR, PLOTSET_SUBPLOT_LINECOLOR,  // 115
  PLOTSET_SUBPLOT_BGCOLOR, PLOTSET_SUBPLOT_LINEWIDTH, PLOTSET_SUBPLOT_GRIDWIDTH, PLOTSET_MULTIPLE_TABNAMES,  // 119
  PLOTSET_ALLTABS,  // 123
  PLOTSET_COUNT  // not a setting: the number of settings
};

// Settings of a plot pair, 0 to 41 without gaps.
enum PIPlotPairSetting_t
{
  PAIRSET_DISPLAYUNITX, PAIRSET_DISPLAYUNITY, PAIRSET_DISPLAYPRECX, PAIRSET_DISPLAYPRECY,  // 0
  PAIRSET_LINECOLOR, PAIRSET_LINEWIDTH, PAIRSET_POINTMODE, PAIRSET_STIPPLE_FLAG,  // 4
  PAIRSET_STIPPLE_PATTERN, PAIRSET_STIPPLE_FACTOR, PAIRSET_SHOWN, PAIRSET_SCROLLONX,  // 8
  PAIRSET_SCROLLONY, PAIRSET_ICON_NAME, PAIRSET_ICON_ROTATION, PAIRSET_ICON_SHOWN,  // 12
  PAIRSET_ICON_WIDTH, PAIRSET_ICON_HEIGHT, PAIRSET_ICON_FLIPHORZ, PAIRSET_ICON_FLIPVERT,  // 16
  PAIRSET_POINTSLIMIT, PAIRSET_SECONDSLIMIT, PAIRSET_TEXT_SHOWN, PAIRSET_TEXT_OBJECTS,  // 20
  PAIRSET_TEXT_COLNAMES, PAIRSET_TEXT_DATA, PAIRSET_TEXT_UNITS, PAIRSET_TEXT_UNITABBREV,  // 24
  PAIRSET_TEXT_XYPREFIX, PAIRSET_TEXT_FONT, PAIRSET_TEXT_SIDE, PAIRSET_TEXT_COLOR,  // 28
  PAIRSET_TEXT_BGCOLOR, PAIRSET_TEXT_LIMITNAME, PAIRSET_TEXT_USECUSTOM, PAIRSET_TEXT_CUSTOMTEXT,  // 32
  PAIRSET_ICON_OVERRIDECOLOR, PAIRSET_TEXT_ALTCOLOR, PAIRSET_TEXT_BARPLOTTEXT, PAIRSET_EXTRAPOLATE,  // 36
  PAIRSET_EXTRAPOLATETIME, PAIRSET_DRAWORDER,  // 40
  PAIRSET_COUNT  // not a setting: the number of settings
};

// Kinds of a plot pair's column.
enum PIPlotColumnType_t
{
  PLOTCOL_TIME = 0,         // the time axis
  PLOTCOL_COLUMN = 1,       // a column of a data object
  PI_PLOTCOL_RANGE = 2,     // a range calculation between two entities
  PI_PLOTCOL_ARRAYDATA = 3, // a column of a data object's array data
  PI_PLOTCOL_TEXT = 4       // a fixed text
};

// One column of a plot pair. The caller owns it; the plotting host reads it while a
// pair is created and fills it when a pair's column is asked for. Members other
// than the text have no defaults: a structure handed over to be filled holds
// afterwards what the host wrote (and, with no host, what the caller put there).
struct PlotDataColumn_t
{
  int columnType;                 // PIPlotColumnType_t
  unsigned long id;               // the data object, or the entity at the begin of a range
  int columnNum;                  // the data object's column (PLOTCOL_COLUMN)
  int arrayColumn;                // the data object's array (PI_PLOTCOL_ARRAYDATA)
  unsigned long rangeDestination; // the entity at the end of a range (PI_PLOTCOL_RANGE)
  unsigned long calcType;         // range calculations: bit n-1 for calculation n; all bits: every one
  std::string displayText;        // the text shown (PI_PLOTCOL_TEXT)
};

// One gate of a three-dimensional array as the plotting host reports it; x and y in
// the array's x and y units.
struct PIPlotGatePoint
{
  std::string description;
  double startX;
  double endX;
  double centerX;
  double startY;
  double endY;
  double centerY;
  unsigned int color;
  bool drawSolid;
};
}

#endif
