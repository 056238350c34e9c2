/*
 * Holds the few Serializer defaults that derived classes inherit unless they override them.
 */
#include "plugins/shapewright/Serializer.h"

namespace OverlayEditor
{
Serializer::~Serializer() = default;

void Serializer::setPointConverter(PointConverter* converter) { pointConverter_ = converter; }

void Serializer::setKept(std::shared_ptr<const KeptGog>) {}
}
