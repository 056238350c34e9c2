// Object pointers read back from a FOX stream into members of their own type.

#pragma once

#include <fox-1.6/fx.h>

namespace FXEX
{
// FXStream hands objects back as FXObject*; reading them through a typed member's
// storage reinterpreted as FXObject* breaks strict aliasing.
template <class Type>
void loadObjectInto(FX::FXStream& store, Type*& member)
{
  FX::FXObject* object = nullptr;
  store.loadObject(object);
  member = static_cast<Type*>(object);
}
}  // namespace FXEX
