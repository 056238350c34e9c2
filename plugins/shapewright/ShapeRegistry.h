#ifndef KORV_PLUGINS_SHAPEWRIGHT_SHAPEREGISTRY_H
#define KORV_PLUGINS_SHAPEWRIGHT_SHAPEREGISTRY_H

// One prototype of every kind of shape, in registration order; the dialog and the
// quick-draw actions clone new shapes from them. The registry owns its prototypes.

#include <string>
#include <vector>

namespace OverlayEditor
{
class Shape;

class ShapeRegistry
{
public:
  ShapeRegistry() = default;
  ~ShapeRegistry();
  ShapeRegistry(const ShapeRegistry&) = delete;
  ShapeRegistry& operator=(const ShapeRegistry&) = delete;

  // Stores a clone unless a prototype of that name exists; the prototype's index.
  // The caller keeps its shape.
  unsigned int addPrototype(const Shape& shape);
  // Null when none.
  Shape* getShapeByName(const std::string& name) const;
  Shape* getShapeByIndex(unsigned int index) const;
  // The prototypes (still the registry's).
  std::vector<Shape*> getShapes() const { return prototypes_; }
  unsigned int numPrototypes() const { return static_cast<unsigned int>(prototypes_.size()); }

private:
  std::vector<Shape*> prototypes_;
};
}

#endif
