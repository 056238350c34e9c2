#ifndef KORV_PLUGINS_SHAPEWRIGHT_BASESHAPEGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_BASESHAPEGUI_H

// The property panel of a shape in the editor dialog. A panel never writes into its
// shape: on every change of one of its controls it calls the shape's change
// callback, which reads the whole panel back.

namespace OverlayEditor
{
class Shape;
class PointConverter;

class BaseShapeGui
{
public:
  // Told when the user changed a control of the panel.
  class ChangeCallback
  {
  public:
    virtual ~ChangeCallback() = default;
    virtual void operator()() = 0;
  };

  virtual void setShape(Shape* shape) = 0;
  // Positions shown relative to an attached platform (null: geodetic).
  virtual void setPointConverter(PointConverter* converter) = 0;
  // Units or precision changed: relabel.
  virtual void notifyPrefsUpdate() = 0;
  virtual ~BaseShapeGui() = default;
};
}

#endif
