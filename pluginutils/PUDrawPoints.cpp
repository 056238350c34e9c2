/*
 * Owns the points of an ordered list and keeps one shown flag for all of them. The flag guards
 * show() and hide(), so repeated calls leave the points alone, while redraw() clears it to force a
 * new pass. Changes to the list finish with the virtual show(), which also turns a hidden list
 * visible.
 */
#include "pluginutils/PUDrawPoints.h"

#include <algorithm>

namespace PluginUtils
{
PUDrawPoints::PUDrawPoints() = default;

PUDrawPoints::PUDrawPoints(const PUDrawPoints& other) : shown_(other.shown_)
{
  points_.reserve(other.points_.size());
  for (const PUDrawPoint* point : other.points_)
    points_.push_back(new PUDrawPoint(*point));
  // The copied points are undrawn although the flag is already true, so show() alone would skip
  // them.
  if (shown_)
    PUDrawPoints::redraw();
}

PUDrawPoints::~PUDrawPoints() { PUDrawPoints::clear(); }

void PUDrawPoints::show()
{
  if (!shown_)
  {
    for (PUDrawPoint* point : points_)
      point->show();
  }
  shown_ = true;
}

void PUDrawPoints::hide()
{
  if (shown_)
  {
    for (PUDrawPoint* point : points_)
      point->hide();
  }
  shown_ = false;
}

void PUDrawPoints::redraw()
{
  shown_ = false;
  show();
}

int PUDrawPoints::insertPoint(int position, PUDrawPoint* point)
{
  if (!point)
    return -1;
  // With three points, position 9 becomes 3 (the end) and -2 becomes 0.
  position = std::min(std::max(position, 0), getNumPoints());
  points_.insert(points_.begin() + position, point);
  show();
  return position;
}

int PUDrawPoints::prependPoint(PUDrawPoint* point)
{
  const int position = insertPoint(0, point);
  show();
  return position;
}

int PUDrawPoints::appendPoint(PUDrawPoint* point)
{
  const int position = insertPoint(getNumPoints(), point);
  show();
  return position;
}

void PUDrawPoints::removePoint(int position)
{
  if (!valid_(position))
    return;
  PUDrawPoint* point = points_[static_cast<std::size_t>(position)];
  // The pointer leaves the list first, so show() cannot reach a deleted point.
  points_.erase(points_.begin() + position);
  delete point;
  show();
}

int PUDrawPoints::setPoint(int position, PUDrawPoint* point)
{
  if (!valid_(position) || !point)
  {
    // Ownership passes to the list even when the call is refused; deleting null does nothing.
    delete point;
    return -1;
  }
  delete getPoint(position);
  points_[static_cast<std::size_t>(position)] = point;
  show();
  return position;
}

void PUDrawPoints::setPosition(int position, const korvCore::Vec3& where)
{
  if (!valid_(position))
    return;
  points_[static_cast<std::size_t>(position)]->setPosition(where);
  show();
}

void PUDrawPoints::clear()
{
  for (PUDrawPoint* point : points_)
    delete point;
  points_.clear();
}

PUDrawPoint* PUDrawPoints::getPoint(int position) const
{
  return valid_(position) ? points_[static_cast<std::size_t>(position)] : nullptr;
}
}
