#ifndef KORV_PLUGINUTILS_PUDRAWPOINT_H
#define KORV_PLUGINUTILS_PUDRAWPOINT_H

// One editable point in the host's view: a circle around a geodetic position
// whose radius follows the distance to the eye (so it keeps about the same size
// on screen), an optional description drawn as a landmark's text, and an optional
// altimeter line down to the ground. Drawn only through the host's display
// services; outside the display host no circle is drawn and nothing can be
// grabbed. Positions: latitude, longitude (rad), altitude (m).

#include <string>

#include "core/Vec3.h"

namespace PluginUtils
{
// The description's font: file name and point size.
extern const char* const DEFAULT_FONT;  // "arialbd.ttf 14"

class PUDrawPoint
{
public:
  // Drawn at once.
  explicit PUDrawPoint(const korvCore::Vec3& position);
  PUDrawPoint(double lat, double lon, double alt);
  // Every setting and the position, not drawn until shown.
  PUDrawPoint(const PUDrawPoint& other);
  PUDrawPoint& operator=(const PUDrawPoint&) = delete;
  // Removes what it drew.
  virtual ~PUDrawPoint();

  // (Re)draws the circle, text and altimeter line; the circle's radius follows
  // the eye at this moment.
  void show();
  void hide();
  void setShown(bool shown);
  // True while a circle is drawn.
  bool isShown() const;

  // Stores the flag and draws the handle (also a hidden one).
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  // These redraw a shown handle when the value changes.
  void setColor(unsigned int color);
  void setOverrideColor(bool use, unsigned int color);
  void setDrawAltimeter(bool draw);
  void setAltimeterColor(unsigned int color);
  void setDrawTextAbove(bool above);
  void setFontName(const std::string& font);
  // These redraw a shown handle every time.
  void setDescription(const std::string& description);
  void setPosition(const korvCore::Vec3& position);
  // These take effect at the next show.
  void setHighlightColor(unsigned int color) { highlightColor_ = color; }
  void setEnableDepthBuffer(bool enable) { useDepthBuffer_ = enable; }

  const std::string& getDescription() const { return description_; }
  const std::string& getFontName() const { return fontName_; }
  const korvCore::Vec3& getPosition() const { return position_; }
  double getLatitude() const { return position_.lat(); }
  double getLongitude() const { return position_.lon(); }
  double getAltitude() const { return position_.alt(); }
  unsigned int getColor() const { return color_; }
  unsigned int getHighlightColor() const { return highlightColor_; }
  bool getUsingOverrideColor() const { return useOverrideColor_; }
  unsigned int getOverrideColor() const { return overrideColor_; }
  bool getDrawAltimeter() const { return drawAltimeter_; }
  unsigned int getAltimeterColor() const { return altimeterColor_; }
  bool getEnableDepthBuffer() const { return useDepthBuffer_; }

  // True when the mouse position on the ground lies within twice the handle
  // radius (ground distance).
  bool canGrab(const korvCore::Vec3& mouse) const;

  // The host ids of what is drawn (2147483647: nothing).
  int circleId() const { return circleId_; }
  int textId() const { return textId_; }
  int altimeterId() const { return altimeterId_; }

protected:
  // The slant range from the centre to the eye over 100 (over 75 while
  // highlighted), in metres; -1 outside the display host or without an eye.
  double getHandleRadius_(const korvCore::Vec3& centre) const;
  // One circle; its host id, or 2147483647 when none was drawn.
  int drawHandleInKorvid_(const korvCore::Vec3& centre, unsigned int color, double lineWidth) const;

private:
  std::string description_;
  std::string fontName_;
  unsigned int highlightColor_ = 0xFFFF00FFu;
  unsigned int color_ = 0xFF0000FFu;
  int circleId_;
  int textId_;
  int altimeterId_;
  bool drawAltimeter_ = false;
  unsigned int altimeterColor_ = 0x80808080u;
  bool useOverrideColor_ = false;
  unsigned int overrideColor_ = 0;
  bool highlighted_ = false;
  bool useDepthBuffer_ = true;
  korvCore::Vec3 position_;
  bool textAbove_ = false;
};
}

#endif
