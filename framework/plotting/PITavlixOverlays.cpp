/*
 * Turns overlay and graphic calls into host requests. Arguments are sorted into the int, double,
 * string and pointer lists, so their order in a chain follows the request and not the C++
 * signature. Flags, unit codes, colours and stipples all share the int list. A handle answered by
 * a load or create call is what the later show, colour and remove calls pass back as a pointer.
 */
#include "framework/plotting/PITavlixOverlays.h"

#include "framework/plotting/PITavlixCall.h"
#include "framework/plotting/PITavlixListCall.h"

namespace PITavlix
{
namespace
{
// The record has no list for flags, so they join the ints as exactly 0 or 1.
int bit(bool flag) { return flag ? 1 : 0; }
// Colours and stipple patterns travel as their 32-bit pattern.
int bits(unsigned int v) { return static_cast<int>(v); }
}

void* loadGOGFile(int plotId, const std::string& fileName, bool relative)
{
  // The flag sits right after the plot id among the ints, although the file name stands between
  // them in the signature.
  return PITavlixCall(Request::loadGOGFile).ints({plotId, bit(relative)}).strings({fileName}).send().pointerAnswer();
}

int unloadGOGFile(int plotId, void* gog)
{
  return PITavlixCall(Request::unloadGOGFile).ints({plotId}).pointers({gog}).send().intAnswer();
}

int showGOGFile(void* gog, bool show)
{
  return PITavlixCall(Request::showGOGFile).ints({bit(show)}).pointers({gog}).send().intAnswer();
}

bool isGOGShown(void* gog) { return PITavlixCall(Request::isGOGShown).pointers({gog}).send().intAnswer() != 0; }

std::string getGOGFilename(void* gog)
{
  return PITavlixCall(Request::getGOGFilename).pointers({gog}).send().textAnswer();
}

int retrieveGOGList(int plotId, std::vector<void*>* gogs)
{
  // Only the plot id is queued here; listedBy adds the vector's address and sends, or returns
  // before both when the vector is null.
  return listedBy(PITavlixCall(Request::retrieveGOGList).ints({plotId}), gogs);
}

unsigned int getGOGOverrideColor(void* gog)
{
  // The cast undoes bits(): colour 0xFF0000FF travels as -16776961 and comes back as 4278190335.
  return static_cast<unsigned int>(PITavlixCall(Request::getGOGOverrideColor).pointers({gog}).send().intAnswer());
}

int setGOGOverrideColor(void* gog, unsigned int color)
{
  return PITavlixCall(Request::setGOGOverrideColor).ints({bits(color)}).pointers({gog}).send().intAnswer();
}

void* createCircle(int plotId, double centerX, double centerY, double radiusX, double radiusY,
                   UTILS::UnitType_t unitsX, UTILS::UnitType_t unitsY, unsigned int color, double lineWidth,
                   double beginTime, double endTime, bool filled)
{
  return PITavlixCall(Request::createCircle)
      .ints({plotId, unitsX, unitsY, bits(color), bit(filled)})
      .doubles({centerX, centerY, radiusX, radiusY, lineWidth, beginTime, endTime})
      .send()
      .pointerAnswer();
}

void* createGeoCircle(int plotId, double latRadians, double lonRadians, double radiusMeters, unsigned int color,
                      double lineWidth, double beginTime, double endTime, bool filled)
{
  return PITavlixCall(Request::createGeoCircle)
      .ints({plotId, bits(color), bit(filled)})
      .doubles({latRadians, lonRadians, radiusMeters, lineWidth, beginTime, endTime})
      .send()
      .pointerAnswer();
}

void* createAnimatedLine(int plotId, double x1, double y1, double x2, double y2, UTILS::UnitType_t unitsX,
                         UTILS::UnitType_t unitsY, unsigned int stipple1, unsigned int stipple2, unsigned int color1,
                         unsigned int color2, double lineWidth, double shiftsPerSecond, double beginTime,
                         double endTime)
{
  // Both stipples go before both colours. All four are plain ints by then, so the compiler would
  // not notice a swapped order.
  return PITavlixCall(Request::createAnimatedLine)
      .ints({plotId, unitsX, unitsY, bits(stipple1), bits(stipple2), bits(color1), bits(color2)})
      .doubles({x1, y1, x2, y2, lineWidth, shiftsPerSecond, beginTime, endTime})
      .send()
      .pointerAnswer();
}

int removeGraphic(int plotId, void* graphic)
{
  return PITavlixCall(Request::removeGraphic).ints({plotId}).pointers({graphic}).send().intAnswer();
}
}
