/*
 * Keeps named viewports in a list, and the name of the current one. The main view goes in first,
 * new ones are added behind it, and neither remove nor removeAll takes it out, so it stays at
 * index 0 and is there to fall back to. Removing or hiding the current view makes the main view
 * current, which keeps current_ naming an entry of the list.
 */
#include "standin/host/common_view/Viewports.h"

#include <algorithm>
#include <cmath>

namespace korvStandin
{
const char* const Viewports::kMainView = "MainView";

Viewports::Viewports() : current_(kMainView)
{
  Viewport main;
  main.name = kMainView;
  viewports_.push_back(main);
}

const Viewports::Viewport* Viewports::find(const std::string& name) const
{
  auto it = std::find_if(viewports_.begin(), viewports_.end(), [&](const Viewport& v) { return v.name == name; });
  return it == viewports_.end() ? nullptr : &*it;
}

Viewports::Viewport* Viewports::findMutable(const std::string& name)
{
  // The search is written once, in the const find; the cast only returns the write access this
  // non-const object already has.
  return const_cast<Viewport*>(static_cast<const Viewports*>(this)->find(name));
}

const char* Viewports::nameAt(int index) const
{
  if (index < 0 || static_cast<std::size_t>(index) >= viewports_.size())
    return nullptr;
  // Points into the stored string, so it holds only until the list changes.
  return viewports_[static_cast<std::size_t>(index)].name.c_str();
}

bool Viewports::makeCurrent(const std::string& name)
{
  if (find(name) == nullptr)
    return false;
  current_ = name;
  return true;
}

void Viewports::next()
{
  auto it = std::find_if(viewports_.begin(), viewports_.end(), [&](const Viewport& v) { return v.name == current_; });
  // The increment runs only when the current view was found; from the last of three views it
  // reaches the end and wraps to the first.
  if (it == viewports_.end() || ++it == viewports_.end())
    it = viewports_.begin();
  current_ = it->name;
}

bool Viewports::create(int percentMode, const std::string& name, double leftX, double width, double bottomY,
                       double height)
{
  if (name.empty() || find(name) != nullptr)
    return false;
  const double extents[] = {leftX, width, bottomY, height};
  for (double e : extents)
  {
    // The size test below would let NaN through, as NaN <= 0.0 is false, and an infinite width
    // too.
    if (!std::isfinite(e))
      return false;
  }
  if (width <= 0.0 || height <= 0.0)
    return false;
  Viewport v;
  v.name = name;
  v.percentMode = percentMode;
  v.leftX = leftX;
  v.width = width;
  v.bottomY = bottomY;
  v.height = height;
  viewports_.push_back(v);
  return true;
}

bool Viewports::remove(const std::string& name)
{
  if (name == kMainView)
    return false;
  auto it = std::find_if(viewports_.begin(), viewports_.end(), [&](const Viewport& v) { return v.name == name; });
  if (it == viewports_.end())
    return false;
  viewports_.erase(it);
  if (current_ == name)
    current_ = kMainView;
  return true;
}

void Viewports::removeAll()
{
  viewports_.erase(std::remove_if(viewports_.begin(), viewports_.end(),
                                  [](const Viewport& v) { return v.name != kMainView; }),
                   viewports_.end());
  current_ = kMainView;
}

bool Viewports::setShown(const std::string& name, bool shown)
{
  Viewport* v = findMutable(name);
  if (v == nullptr)
    return false;
  v->shown = shown;
  // Hiding the main view itself leaves it current.
  if (!shown && current_ == name)
    current_ = kMainView;
  return true;
}
}
