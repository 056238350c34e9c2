#ifndef KORV_FRAMEWORK_GUI_PIFUNCTOR_H
#define KORV_FRAMEWORK_GUI_PIFUNCTOR_H

#include <vector>

class PIObject;

// A callback the host calls when a widget event, an action or a timeout fires.
// Whoever is handed one keeps it without owning it: every functor belongs to
// g_FunctorList from its creation until VKPI_CleanUpPlugin deletes it.
class FunctorTwoParams__
{
public:
  virtual int operator()(PIObject* sender, void* data) = 0;
  virtual int Call(PIObject* sender, void* data) = 0;
  virtual ~FunctorTwoParams__() = default;
};

// Binds an event to a member `int T::onCmd...(PIObject*, void*)` of a plug-in object.
template <class T>
class CustomCallbackFunctor : public FunctorTwoParams__
{
public:
  typedef int (T::*Handler)(PIObject*, void*);

  // The object the handler runs on (not owned), then the handler.
  CustomCallbackFunctor(T* object, Handler handler) : handler_(handler), object_(object) {}

  int operator()(PIObject* sender, void* data) override { return (object_->*handler_)(sender, data); }
  int Call(PIObject* sender, void* data) override { return (object_->*handler_)(sender, data); }

private:
  Handler handler_;
  T* object_;
};

// Every functor, in creation order. Owned here; deleted only by VKPI_CleanUpPlugin.
extern std::vector<FunctorTwoParams__*> g_FunctorList;

// Creates a functor for `handler` on `object` and enters it in g_FunctorList.
template <class T>
CustomCallbackFunctor<T>* makeCallbackFunctor(T* object, int (T::*handler)(PIObject*, void*))
{
  CustomCallbackFunctor<T>* functor = new CustomCallbackFunctor<T>(object, handler);
  g_FunctorList.push_back(functor);
  return functor;
}

#endif
