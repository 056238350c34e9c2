#include "standin/host/gui/WidgetDriver.h"

#include <algorithm>

#include "framework/gui/PIFunctor.h"

namespace korvStandin
{
namespace
{
void* asData(std::intptr_t value) { return reinterpret_cast<void*>(value); }
}

std::vector<void*> WidgetDriver::findAll(void* root, WidgetKind kind) const
{
  std::vector<void*> out;
  for (void* h : model_.subtree(root))
  {
    if (model_.find(h)->kind == kind)
      out.push_back(h);
  }
  return out;
}

std::vector<void*> WidgetDriver::findAll(void* root, WidgetKind kind, const std::string& text) const
{
  std::vector<void*> out;
  for (void* h : findAll(root, kind))
  {
    if (model_.valueText(*model_.find(h)) == text)
      out.push_back(h);
  }
  return out;
}

void* WidgetDriver::find(void* root, WidgetKind kind, const std::string& text) const
{
  const std::vector<void*> all = findAll(root, kind, text);
  return all.size() == 1 ? all.front() : nullptr;
}

bool WidgetDriver::reachable(void* handle) const
{
  const Widget* w = model_.find(handle);
  if (w == nullptr)
    return false;
  for (; w != nullptr; w = model_.find(w->parent))
  {
    if (w->hidden || !w->enabled)
      return false;
  }
  return true;
}

bool WidgetDriver::refuse_(const std::string& why)
{
  error_ = why;
  return false;
}

bool WidgetDriver::act_(void* handle, std::initializer_list<WidgetKind> kinds, const char* action, Widget*& w)
{
  w = model_.find(handle);
  if (w == nullptr)
    return refuse_(std::string("cannot ") + action + ": no such widget");
  if (std::find(kinds.begin(), kinds.end(), w->kind) == kinds.end())
    return refuse_(std::string("cannot ") + action + " a " + widgetKindName(w->kind));
  if (!reachable(handle))
    return refuse_(std::string("cannot ") + action + " the " + widgetKindName(w->kind) + " \"" +
                   model_.valueText(*w) + "\": it or a parent is hidden or disabled");
  error_.clear();
  return true;
}

bool WidgetDriver::click(void* handle)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::PushButton, WidgetKind::ToolbarButton, WidgetKind::MenuItem}, "click", w))
    return false;
  deliver(handle, nullptr);
  return true;
}

bool WidgetDriver::toggle(void* handle)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::CheckButton, WidgetKind::RadioButton}, "toggle", w))
    return false;
  const bool state = w->kind == WidgetKind::RadioButton ? true : !w->checked;
  model_.setChecked(*w, state);
  deliver(handle, asData(state ? 1 : 0));
  return true;
}

bool WidgetDriver::typeText(void* handle, const std::string& text)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::TextField}, "type into", w))
    return false;
  model_.setValueText(*w, text);
  // The handler reads the text the field holds now; a copy keeps it valid even if
  // the handler changes the field.
  const std::string held = model_.valueText(*w);
  deliver(handle, const_cast<char*>(held.c_str()));
  return true;
}

bool WidgetDriver::setNumber(void* handle, int value)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::Spinner, WidgetKind::ColorWell}, "set a number on", w))
    return false;
  model_.setValueInt(*w, value);
  if (w->kind == WidgetKind::ColorWell)
    deliver(handle, reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value))));
  else
    deliver(handle, asData(value));
  return true;
}

bool WidgetDriver::choose(void* handle, int index)
{
  Widget* w = nullptr;
  if (!act_(handle, {WidgetKind::OptionMenu, WidgetKind::List}, "choose in", w))
    return false;
  if (index < 0)
    return refuse_("cannot choose index " + std::to_string(index));
  model_.setValueInt(*w, index);
  deliver(handle, asData(index));
  return true;
}

int WidgetDriver::deliver(void* handle, void* data)
{
  const Widget* w = model_.find(handle);
  if (w == nullptr)
    return 0;
  // A handler may destroy the widget or bind more functors: work on copies, and
  // stop once the widget is gone.
  const std::vector<FunctorTwoParams__*> functors = w->functors;
  PIObject* sender = w->proxy;
  int ran = 0;
  for (FunctorTwoParams__* f : functors)
  {
    if (model_.find(handle) == nullptr)
      break;
    if (operation_ == FunctorOperation::First)
      (*f)(sender, data);
    else
      f->Call(sender, data);
    ++ran;
  }
  return ran;
}
}
