/*
 * Routes the heads-up window requests through one helper to PI_SERVICE_HUD_WINDOWS. The window
 * name goes in the strings, values to set go in the doubles, and addresses to be filled go in the
 * pointers, so a getter and its setter differ in operation and in the list they use.
 */
#include "framework/display/PIKorvidHud.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
namespace
{
// ints {operation, 1}: the status in ints[1].
int request(int operation, std::initializer_list<std::string> strings, std::initializer_list<double> doubles,
            std::initializer_list<void*> pointers)
{
  // The 1 is a failure that stands until the host overwrites it.
  return PICatchAllCall(PI_SERVICE_HUD_WINDOWS)
      .ints({operation, 1})
      .strings(strings)
      .doubles(doubles)
      .pointers(pointers)
      .send()
      .intAt(1, 1);
}
}

int registerHudWindow(const std::string& name, double xPercent, double yPercent)
{
  return request(PI_HUD_REGISTER, {name}, {xPercent, yPercent}, {});
}

int removeHudWindow(const std::string& name) { return request(PI_HUD_REMOVE, {name}, {}, {}); }
// The pointer is the vector itself, so the host fills the caller's object directly.
int getAllHudWindows(std::vector<std::string>* names) { return request(PI_HUD_GET_ALL, {}, {}, {names}); }

int getHudWindowPosition(const std::string& name, double* xPercent, double* yPercent)
{
  return request(PI_HUD_GET_POSITION, {name}, {}, {xPercent, yPercent});
}

int setHudWindowPosition(const std::string& name, double xPercent, double yPercent)
{
  return request(PI_HUD_SET_POSITION, {name}, {xPercent, yPercent}, {});
}

int resetHudWindowPosition(const std::string& name) { return request(PI_HUD_RESET_POSITION, {name}, {}, {}); }
// Sends no name, unlike the reset of a single window.
int resetAllHudWindowPositions() { return request(PI_HUD_RESET_ALL_POSITIONS, {}, {}, {}); }

int getHudWindowSize(const std::string& name, double* leftPixel, double* bottomPixel, double* rightPixel,
                     double* topPixel)
{
  // The order left, bottom, right, top is the only thing telling these addresses apart; swapping
  // two would still compile. setHudWindowSize keeps the same order.
  return request(PI_HUD_GET_SIZE, {name}, {}, {leftPixel, bottomPixel, rightPixel, topPixel});
}

int setHudWindowSize(const std::string& name, double leftPixel, double bottomPixel, double rightPixel,
                     double topPixel)
{
  return request(PI_HUD_SET_SIZE, {name}, {leftPixel, bottomPixel, rightPixel, topPixel}, {});
}
}
