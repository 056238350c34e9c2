// Shows one top-level FOX window, asks the window manager to keep it on top and
// prints its X window id, then keeps the window up for a few seconds so that a
// script can read the window's properties with xprop.
//
//   foxwidgets_ontop_probe [seconds]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUFoxUtils.h"

int main(int argc, char** argv)
{
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  auto* app = new FX::FXApp("foxwidgets-ontop-probe", "Korvid");
  int fxArgc = 1;
  char name[] = "foxwidgets-ontop-probe";
  char* fxArgv[] = {name, nullptr};
  app->init(fxArgc, fxArgv, false);
  if (!app->openDisplay())
  {
    std::fprintf(stderr, "foxwidgets_ontop_probe: no X display\n");
    return 2;
  }
  auto* window = new FX::FXMainWindow(app, "On top", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 200, 100);
  app->create();
  window->show(FX::PLACEMENT_SCREEN);
  // Let the window manager take the window in before asking.
  for (int i = 0; i < 50; ++i)
  {
    app->runWhileEvents();
    ::usleep(10000);
  }
  UTILS::setAlwaysOnTop(window, true);
  app->flush(true);
  std::printf("0x%lx\n", static_cast<unsigned long>(window->id()));
  std::fflush(stdout);
  for (int i = 0; i < seconds * 100; ++i)
  {
    app->runWhileEvents();
    ::usleep(10000);
  }
  delete app;
  return 0;
}
