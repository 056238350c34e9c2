/*
 * Fills a caller's shape registry with the editor's real shapes, so that tests can look them up by
 * name or by an index that follows the order of the calls.
 */
#ifndef KORV_PLUGINS_SHAPEWRIGHT_TESTS_SHAPEPROTOTYPES_H
#define KORV_PLUGINS_SHAPEWRIGHT_TESTS_SHAPEPROTOTYPES_H

// The editor's fifteen shape prototypes, registered in the plug-in's order.

#include "plugins/shapewright/AnnotationShape.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/FreeDrawShape.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/RectangleShape.h"
#include "plugins/shapewright/ShapeRegistry.h"

namespace swTest
{
inline void registerPrototypes(OverlayEditor::ShapeRegistry& registry, const OverlayEditor::Preferences& prefs)
{
  using namespace OverlayEditor;
  // Temporaries will do here, since the registry keeps its own objects.
  registry.addPrototype(FreeDrawShape(prefs));
  registry.addPrototype(AnnotationShape(prefs));
  registry.addPrototype(PolygonShape(prefs, PolygonShape::LINE));
  registry.addPrototype(PolygonShape(prefs, PolygonShape::POLYGON));
  registry.addPrototype(RectangleShape(prefs, RectangleShape::RECTANGLE));
  registry.addPrototype(RectangleShape(prefs, RectangleShape::TRIANGLE));
  // Subtypes are walked as numbers, CIRCLE and CONE included: nine after the six above. One
  // declared outside that range would not be registered.
  for (unsigned int subtype = CylinderShape::CIRCLE; subtype <= CylinderShape::CONE; ++subtype)
    registry.addPrototype(CylinderShape(prefs, static_cast<CylinderShape::Subtype>(subtype)));
}
}

#endif
