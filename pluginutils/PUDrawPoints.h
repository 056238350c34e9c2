#ifndef KORV_PLUGINUTILS_PUDRAWPOINTS_H
#define KORV_PLUGINUTILS_PUDRAWPOINTS_H

// An ordered list of owned edit points with a shown flag. Every change of the
// list ends with the virtual show(), so a derived list redraws what it adds.
// Positions outside the list are ignored (a point handed over with one is
// deleted).

#include <vector>

#include "core/Vec3.h"
#include "pluginutils/PUDrawPoint.h"

namespace PluginUtils
{
class PUDrawPoints
{
public:
  // Shown, no points.
  PUDrawPoints();
  // Copies of the points (not drawn); the same shown flag, and when shown a redraw.
  PUDrawPoints(const PUDrawPoints& other);
  PUDrawPoints& operator=(const PUDrawPoints&) = delete;
  // Deletes the points.
  virtual ~PUDrawPoints();

  virtual bool isShown() const { return shown_; }
  // Shows every point when the list was not shown.
  virtual void show();
  // Hides every point when the list was shown.
  virtual void hide();
  // Draws every point again (after the eye moved).
  virtual void redraw();
  // Takes the point and inserts it before `position` (0 .. count); the position.
  virtual int insertPoint(int position, PUDrawPoint* point);
  virtual int prependPoint(PUDrawPoint* point);
  virtual int appendPoint(PUDrawPoint* point);
  // Deletes the point there (which hides it).
  virtual void removePoint(int position);
  // Deletes the point there and puts this one in its place; the position (-1
  // when there is no such position).
  virtual int setPoint(int position, PUDrawPoint* point);
  virtual void setPosition(int position, const korvCore::Vec3& where);
  // Deletes every point; shows nothing.
  virtual void clear();
  virtual int getNumPoints() const { return static_cast<int>(points_.size()); }
  // Null for a position outside the list.
  virtual PUDrawPoint* getPoint(int position) const;

protected:
  bool valid_(int position) const { return position >= 0 && position < getNumPoints(); }

  bool shown_ = true;
  std::vector<PUDrawPoint*> points_;  // owned
};
}

#endif
