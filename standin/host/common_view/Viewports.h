#ifndef KORV_STANDIN_HOST_COMMON_VIEW_VIEWPORTS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_VIEWPORTS_H

#include <string>
#include <vector>

namespace korvStandin
{
// The host's viewports: an ordered list of names, each shown or hidden, one of them
// current. "MainView" exists from the start, is current and cannot be deleted;
// deleting or hiding the current viewport makes "MainView" current again.
class Viewports
{
public:
  static const char* const kMainView;  // "MainView"

  struct Viewport
  {
    std::string name;
    bool shown = true;
    int percentMode = 0;
    double leftX = 0.0, width = 100.0, bottomY = 0.0, height = 100.0;
  };

  Viewports();

  const std::vector<Viewport>& all() const { return viewports_; }
  std::size_t count() const { return viewports_.size(); }
  const std::string& current() const { return current_; }
  const Viewport* find(const std::string& name) const;
  // The name at a 0-based index; null when out of range. Valid until the next change.
  const char* nameAt(int index) const;

  // Each answers false, changing nothing, for a name it does not know (or may not use).
  bool makeCurrent(const std::string& name);
  // Moves to the next viewport in list order, wrapping round.
  void next();
  // A new viewport is shown and appended; the current one stays. Refused for an empty
  // or taken name and for extents that are not finite or not positive in size.
  bool create(int percentMode, const std::string& name, double leftX, double width, double bottomY, double height);
  bool remove(const std::string& name);
  // Removes every viewport but "MainView", which becomes current.
  void removeAll();
  bool setShown(const std::string& name, bool shown);

private:
  Viewport* findMutable(const std::string& name);

  std::vector<Viewport> viewports_;
  std::string current_;
};
}

#endif
