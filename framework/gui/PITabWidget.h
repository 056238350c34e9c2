#ifndef KORV_FRAMEWORK_GUI_PITABWIDGET_H
#define KORV_FRAMEWORK_GUI_PITABWIDGET_H

// A row of tabs, each over one page. Pages are vertical frames the host makes when a
// tab is added: during the add request the host calls the page factory the request
// carries, which allocates the page's proxy in the plug-in, and hands that proxy
// back. Every request is service 165 (a catch-all record) and is sent also without a
// host handle; the tab widget delivers no events of its own (no service 100).

#include <string>

#include "framework/gui/PICanvas.h"

namespace PIGUI
{
class PIIcon;

// What the host calls during an add-tab request, by its first virtual operation after
// the destructor: `page` is the host's handle of the new page, `owns` whether the
// proxy is to destroy that page with itself. The order of the two virtual operations
// is part of the interface with the host.
class PIVerticalFrameFactory
{
public:
  virtual ~PIVerticalFrameFactory() {}
  virtual PIVerticalFrame* newVerticalFrame(void* page, bool owns) const = 0;
};

// A tab page: a vertical-frame proxy over the host's page. An ordinary proxy: the
// plug-in may delete it, and the collector releases it at clean-up otherwise.
class PIVertFrameWrapper : public PIVerticalFrame
{
public:
  PIVertFrameWrapper();
  ~PIVertFrameWrapper() override;
};

// The factory every add-tab request carries; it lives on the caller's stack for the
// request only and keeps no state.
class PIVertFrameFactoryImpl : public PIVerticalFrameFactory
{
public:
  ~PIVertFrameFactoryImpl() override;
  // A new PIVertFrameWrapper holding `page`, owning it when `owns`.
  PIVerticalFrame* newVerticalFrame(void* page, bool owns) const override;
};

class PITabWidget : public PIWindow
{
public:
  PITabWidget();
  // Sub-operation 0: pointers {null, parent, the address of this proxy's own layout
  // block}; the host writes the new widget's handle into pointers[0]. Seven layout
  // values, spacings 2 and 2. A null parent is refused (nothing sent).
  PITabWidget(PICanvas* parent, int options, int width, int height, int padLeft, int padRight, int padTop,
              int padBottom);
  ~PITabWidget() override;

  int numTabs() const;                                   // 1: ints[1], preset 0
  int current() const;                                   // 2: ints[1], preset -1
  void setCurrent(int index);                            // 3
  void setTabIcon(int index, PIIcon* icon);              // 4: a null icon sends null
  std::string tabText(int index) const;                  // 5: strings[0], preset ""
  void setTabText(int index, const std::string& text);   // 6
  // 7 and 8: the new page (the proxy the factory made), null when nobody answered.
  // The caller builds the page's widgets with the page as their parent.
  PIVerticalFrame* addTab(const std::string& title);
  PIVerticalFrame* insertTab(int index, const std::string& title);
  void removeTab(int index);                             // 9

private:
  PIVerticalFrame* newPage_(bool insert, int index, const std::string& title);
};
}

#endif
