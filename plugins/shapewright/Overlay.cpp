/*
 * Holds a list of shapes that share one platform and converter, and passes visibility, activity
 * and attachment on to each of them. A shape added later gets the stored attachment, so it matches
 * those already there. Shapes still in the list are deleted with the overlay.
 */
#include "plugins/shapewright/Overlay.h"

#include <algorithm>

#include "plugins/shapewright/Serializer.h"
#include "plugins/shapewright/Shape.h"

namespace OverlayEditor
{
Overlay::~Overlay() { clearShapes(true); }

void Overlay::addShape(Shape* shape)
{
  if (shape == nullptr)
    return;
  shape->setAttachedPlatformId(platformId_, converter_, false);
  shape->setActive(true);
  shape->setShown(true);
  shapes_.push_back(shape);
}

void Overlay::removeShape(Shape* shape)
{
  // The shape is only taken off the list, not deleted, so the caller has to see to it afterwards.
  auto it = std::find(shapes_.begin(), shapes_.end(), shape);
  if (it != shapes_.end())
    shapes_.erase(it);
}

Shape* Overlay::findShape(const std::string& name) const
{
  for (Shape* shape : shapes_)
  {
    if (shape->name() == name)
      return shape;
  }
  return nullptr;
}

void Overlay::clearShapes(bool skipGui)
{
  // Emptied first: a shape's destruction must not find itself in the list.
  comments_.clear();
  std::vector<Shape*> doomed;
  doomed.swap(shapes_);
  for (Shape* shape : doomed)
  {
    if (!skipGui)
      shape->deleteGui();
    delete shape;
  }
}

int Overlay::serializeShapes(Serializer& serializer, std::vector<std::string>* leftOut) const
{
  serializer.setPointConverter(platformId_ != 0 ? converter_ : nullptr);
  // Becomes 0 as soon as one shape is written, even if others fail; an empty overlay gives -1.
  // Callers that need to know of partial failures must pass leftOut.
  int result = -1;
  for (Shape* shape : shapes_)
  {
    if (shape->serialize(serializer) == 0)
      result = 0;
    else if (leftOut != nullptr)
      leftOut->push_back(shape->name());
  }
  return result;
}

void Overlay::setShown(bool shown)
{
  for (Shape* shape : shapes_)
    shape->setShown(shown);
}

void Overlay::setActive(bool active)
{
  for (Shape* shape : shapes_)
    shape->setActive(active);
}

void Overlay::setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost)
{
  platformId_ = platformId;
  converter_ = converter;
  for (Shape* shape : shapes_)
    shape->setAttachedPlatformId(platformId, converter, centerOnHost);
}
}
