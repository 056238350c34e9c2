#ifndef KORV_PLUGINS_SHAPEWRIGHT_OVERLAY_H
#define KORV_PLUGINS_SHAPEWRIGHT_OVERLAY_H

// The shapes edited together, in insertion order, with the platform they are
// attached to. The overlay owns its shapes.

#include <string>
#include <utility>
#include <vector>

namespace OverlayEditor
{
class PointConverter;
class Serializer;
class Shape;

class Overlay
{
public:
  Overlay() = default;
  // Deletes the shapes (without removing their panels).
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // Takes the shape: attaches it as the overlay is attached, activates and shows
  // it (which draws it), then appends it.
  void addShape(Shape* shape);
  // Removes the first occurrence, without deleting it.
  void removeShape(Shape* shape);
  // The first shape of that name; null when none.
  Shape* findShape(const std::string& name) const;
  std::vector<Shape*> shapes() const { return shapes_; }
  // Deletes every shape and the comments; unless `skipGui`, each shape's panel is removed
  // first.
  void clearShapes(bool skipGui);
  // The comment lines outside every block of the GOG text the overlay was read from, in
  // order: written first when it is saved.
  void setComments(std::vector<std::string> comments) { comments_ = std::move(comments); }
  const std::vector<std::string>& comments() const { return comments_; }
  // Every shape into the serializer, in order; 0 when at least one was written, else -1.
  // `leftOut` (optional) receives the names of the shapes that wrote nothing (no points
  // or no size yet).
  int serializeShapes(Serializer& serializer, std::vector<std::string>* leftOut = nullptr) const;
  void setShown(bool shown);
  void setActive(bool active);
  // Stores the attachment and passes it to every shape.
  void setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost);
  unsigned long attachedPlatformId() const { return platformId_; }
  // The host overlay this overlay was loaded from; kept, never used here.
  void setGogId(void* gogId) { gogId_ = gogId; }
  void* gogId() const { return gogId_; }

private:
  PointConverter* converter_ = nullptr;
  unsigned long platformId_ = 0;
  void* gogId_ = nullptr;
  std::vector<Shape*> shapes_;
  std::vector<std::string> comments_;
};
}

#endif
