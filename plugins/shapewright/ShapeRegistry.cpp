/*
 * Keeps one clone per shape name in a vector that only grows, so an index once given out stays
 * valid and a prototype lives as long as the registry.
 */
#include "plugins/shapewright/ShapeRegistry.h"

#include "plugins/shapewright/Shape.h"

namespace OverlayEditor
{
ShapeRegistry::~ShapeRegistry()
{
  for (Shape* prototype : prototypes_)
    delete prototype;
}

unsigned int ShapeRegistry::addPrototype(const Shape& shape)
{
  const std::string name = shape.name();
  for (std::size_t i = 0; i < prototypes_.size(); ++i)
  {
    // The first registration wins: a second shape named "Circle" gets the first one's index and is
    // not cloned.
    if (prototypes_[i]->name() == name)
      return static_cast<unsigned int>(i);
  }
  prototypes_.push_back(shape.clone());
  return static_cast<unsigned int>(prototypes_.size() - 1);
}

Shape* ShapeRegistry::getShapeByName(const std::string& name) const
{
  for (Shape* prototype : prototypes_)
  {
    if (prototype->name() == name)
      return prototype;
  }
  return nullptr;
}

Shape* ShapeRegistry::getShapeByIndex(unsigned int index) const
{
  // An index past the end gives null, as an unknown name does.
  return index < prototypes_.size() ? prototypes_[index] : nullptr;
}
}
