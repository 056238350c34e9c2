#ifndef KORV_PLUGINS_SHAPEWRIGHT_SHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_SHAPE_H

// The editor's model of one drawable overlay item. A shape never draws itself:
// after every change it writes itself as GOG text and has the host replace the
// overlay it showed before (dirty_), so the host draws every shape. A shape is drawn
// exactly while it is shown and active and it has something to write. Deactivated (the
// editor closed), it keeps its overlay in the host, hidden, and shows it again when it
// is activated unchanged, so that reopening the editor over a large shape neither
// writes it again nor has the host's view read it again; any change in between lets
// the overlay go. The host's handle of its overlay is non-null only while it is drawn
// or kept so.
//
// Positions are geodetic (latitude and longitude in radians, altitude in metres),
// also while a shape is attached to a platform; colours are packed red << 24 |
// green << 16 | blue << 8 | alpha. Each concrete shape creates, owns and deletes its
// mouse tool and its property panel. Main thread only.

#include <memory>
#include <string>
#include <utility>

#include "core/Vec3.h"

namespace PIGUI
{
class PICanvas;
}

namespace OverlayEditor
{
class BaseShapeGui;
class FillStyleGUI;
class LineStyleGUI;
class MouseTool;
class PointConverter;
class Preferences;
class Serializer;
struct KeptGog;

class Shape
{
public:
  typedef std::pair<korvCore::Vec3, korvCore::Vec3> Bounds;  // minimum, maximum

  // Unloads the host overlay.
  virtual ~Shape();
  virtual Shape* clone() const = 0;
  // A clone; no shape of the editor moves it.
  virtual Shape* cloneAndMove(const korvCore::Vec3& position) = 0;
  // Writes the shape; 0 when written, non-zero when there is nothing to draw.
  virtual int serialize(Serializer& serializer) = 0;
  virtual MouseTool* mouseTool() const { return mouseTool_; }
  virtual BaseShapeGui* createGui(Preferences* prefs, PIGUI::PICanvas* canvas) = 0;
  virtual void notifyPrefsUpdate() = 0;
  virtual void fillGui() = 0;
  virtual void deleteGui() = 0;
  virtual bool canAttach() const { return true; }
  virtual std::string name() const { return name_; }
  virtual bool shown() const { return shown_; }
  // Attaches to a platform (0: detaches) through its converter; the concrete shape
  // decides whether it moves onto the platform (`centerOnHost`).
  virtual void setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost) = 0;
  // No redraw.
  virtual void setName(const std::string& name) { name_ = name; }
  // Hiding also ends the mouse tool's work.
  virtual void setShown(bool shown);
  // Deactivating also ends the mouse tool's work and hides what the shape drew.
  virtual void setActive(bool active);
  virtual Bounds boundingBox() const = 0;

  bool active() const { return active_; }
  bool showPoints() const { return showPoints_; }
  bool anchorCenter() const { return anchorCenter_; }
  unsigned long attachedPlatformId() const { return attachedPlatformId_; }
  PointConverter* pointConverter() const { return pointConverter_; }
  // The host's handle of the overlay now drawing the shape; null when none.
  void* hostOverlay() const { return hostOverlay_; }
  const Preferences& preferences() const { return *prefs_; }

  // What the shape keeps of the GOG text it was read from; null for a shape the editor
  // made. Copied with the shape, written with it.
  const std::shared_ptr<const KeptGog>& kept() const { return kept_; }
  void setKept(std::shared_ptr<const KeptGog> kept) { kept_ = std::move(kept); }

  // The middle of boundingBox().
  korvCore::Vec3 centerPoint() const;
  void setShowPoints(bool showPoints);
  void setAnchorCenter(bool anchorCenter);

protected:
  explicit Shape(const Preferences& prefs);
  // Preferences, flags, attachment, converter and name; no overlay, no mouse tool.
  Shape(const Shape& other);
  Shape& operator=(const Shape&) = delete;

  // Redraws through the host: unloads the old overlay, then, while shown and
  // active, loads the shape's GOG text.
  virtual void dirty_();
  // Unloads the host overlay.
  virtual void hide_();
  // Hides the host overlay, kept to be shown again (concealed_) by setActive(true).
  virtual void conceal_();

  // The start every shape's attaching shares: keeps the converter; detaching
  // (id 0) is done here and redraws; the same platform again, or another while
  // attached, changes nothing. True when the shape was just attached to a new
  // platform, so the caller places its points.
  bool attach_(unsigned long platformId, PointConverter* converter);

  // What every kind gives the open shape of a serializer besides its geometry and
  // style: whether it is shown, and what it keeps of the GOG text it was read from.
  void serializeHeld_(Serializer& serializer) const;

  // (largest double, lowest double) on every axis.
  void initBounds_(Bounds& bounds) const;
  // Widens the bounds to hold the point, axis by axis.
  void updateBounds_(const korvCore::Vec3& point, Bounds& bounds) const;

  const Preferences* prefs_;
  bool shown_ = false;
  bool active_ = false;
  bool showPoints_ = true;
  bool anchorCenter_ = true;
  unsigned long attachedPlatformId_ = 0;
  void* hostOverlay_ = nullptr;
  bool concealed_ = false;  // hostOverlay_ hidden by conceal_, unchanged since
  MouseTool* mouseTool_ = nullptr;  // the concrete shape's
  PointConverter* pointConverter_ = nullptr;
  std::string name_;
  std::shared_ptr<const KeptGog> kept_;
};

// A shape drawn with an outline: line colour (green at alpha 160 at first) and
// width in pixels (2).
class BaseLineShape : public Shape
{
public:
  // Truncated toward zero.
  virtual void setLineWidth(double width);
  virtual int lineWidth() const { return lineWidth_; }
  virtual void setLineColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
  virtual unsigned int lineColor() const { return lineColor_; }
  // The panel's colour, then its width, each through the setters.
  virtual void setLineFromGui(const LineStyleGUI& gui);
  // Removes every point of the shape.
  virtual void clear() = 0;

  // Name, width and line colour; 0.
  int serialize(Serializer& serializer) override;

protected:
  explicit BaseLineShape(const Preferences& prefs);
  BaseLineShape(const BaseLineShape& other);

  unsigned int lineColor_ = 0x00FF00A0u;
  int lineWidth_ = 2;
};

// A shape that can be filled: fill colour (opaque yellow at first) and the filled
// flag (off).
class BaseFilledShape : public BaseLineShape
{
public:
  virtual void setFilled(bool filled);
  virtual bool filled() const { return filled_; }
  virtual void setFillColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
  virtual unsigned int fillColor() const { return fillColor_; }
  // Stored and redrawn; neither written nor drawn.
  virtual void setOutlined(bool outlined);
  // The panel's filled check, then its colour, each through the setters.
  virtual void setFillFromGui(const FillStyleGUI& gui);

  // The line part, then the fill colour and the filled flag; 0.
  int serialize(Serializer& serializer) override;

protected:
  explicit BaseFilledShape(const Preferences& prefs);
  BaseFilledShape(const BaseFilledShape& other);

  unsigned int fillColor_ = 0xFFFF00FFu;
  bool filled_ = false;
  bool outlined_ = true;
};

// The four bytes of a packed colour, from the top.
inline unsigned char colorRed(unsigned int color) { return static_cast<unsigned char>(color >> 24); }
inline unsigned char colorGreen(unsigned int color) { return static_cast<unsigned char>(color >> 16); }
inline unsigned char colorBlue(unsigned int color) { return static_cast<unsigned char>(color >> 8); }
inline unsigned char colorAlpha(unsigned int color) { return static_cast<unsigned char>(color); }
}

#endif
