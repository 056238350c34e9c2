/*
 * Carries one projection between the host's main camera, the user's input and the host's pixel
 * lookup. followCamera_ reads the camera into the projection and toCamera_ writes it back; both
 * remember the camera values they leave, which is how the next follow tells someone else's move
 * from the view's own. publishPixels_ then rebuilds the lookup from the projection and from the
 * symbols and labels that the last afterFrame stored. A frame runs beforeFrame, the drawing, then
 * afterFrame; input between frames is matched against the boxes of the last frame drawn.
 */
#include "standin/view/PlanViewController.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "standin/host/Host.h"
#include "standin/host/MouseInput.h"
#include "standin/host/common_view/Viewports.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/ShrinkTable.h"
#include "standin/host/data/YearTime.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/view/PlanRenderer.h"

namespace korvStandinView
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kDeg = 180.0 / kPi;
constexpr double kZoomPerNotch = 0.8;  // scale factor of one wheel notch away from the user (zooms in)

// The tolerance is absolute up to 1 and relative above it: a range of 5,000,000 may differ by
// 0.000005. The plain comparison comes first because two equal infinities subtract to NaN. A NaN
// matches nothing, so it counts as a change.
bool sameValue(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(a)); }

GeoPoint onPixelGrid(const GeoPoint& at, double scale)
{
  // A scale that is zero, negative or NaN fails the last test, which keeps the division below
  // defined. With scale 0.5, latitude 10.3 becomes round(20.6) * 0.5 = 10.5.
  if (!std::isfinite(at.lat) || !std::isfinite(at.lon) || !(scale > 0.0))
    return at;
  return GeoPoint{std::round(at.lat / scale) * scale, std::round(at.lon / scale) * scale};
}

std::string degrees(double value, char positive, char negative)
{
  // The letter carries the sign, so -12.5 with N and S reads 12.50000° S; zero takes the positive
  // letter. The two escaped bytes are the degree sign in UTF-8.
  return korvCore::cLocaleFormat("%.5f\xC2\xB0 %c", std::fabs(value), value < 0.0 ? negative : positive);
}
}

PlanViewController::PlanViewController(korvStandin::Host& host, PluginList plugins)
    : host_(host), plugins_(std::move(plugins))
{
}

void PlanViewController::resize(int width, int height)
{
  // The remembered range starts at -1 and stays so until a camera was followed or written, so
  // without a display family a resize still counts as the first.
  const bool first = cameraRange_ < 0.0;
  projection_.setSize(width, height);
  if (first)
  {
    // The first size: take the camera as it stands.
    followCamera_();
    return;
  }
  toCamera_();
  publishPixels_();
}

void PlanViewController::beforeFrame()
{
  followCamera_();
  sendDrawHook_(PI_CLIENT_PRE_DRAW_ON_REFRESH);
}

void PlanViewController::followCamera_()
{
  if (auto* display = host_.family<korvStandin::DisplayFamily>())
  {
    korvStandin::Camera& camera = display->views().camera(korvStandin::Viewports::kMainView);
    // The remembered values start at 1e300, which no real angle matches, so the first call takes
    // the camera over.
    const bool moved = !sameValue(camera.latitude, cameraLat_) || !sameValue(camera.longitude, cameraLon_) ||
                       !sameValue(camera.range, cameraRange_);
    // A tethered camera goes through on each call, since its centre can shift with the platform
    // while its own fields stay the same.
    if (moved || !camera.tether.empty())
    {
      const korvStandin::GeoPosition centre = display->cameraCentre(camera);
      // The scale has to be set before the centre, because the pixel grid below is built from it.
      // A range of zero or less keeps the scale the view had.
      if (moved && camera.range > 0.0)
        projection_.setScale(projection_.scaleForRange(camera.range, camera.fovDeg));
      GeoPoint at{centre.latitude * kDeg, centre.longitude * kDeg};
      // A camera tethered to a platform moves the view by whole pixels of the earth's
      // grid at the view's scale: the platform stays within half a pixel of the
      // centre, and a move of less than a pixel leaves the map and everything still
      // where they were drawn (nothing to draw again).
      if (!camera.tether.empty())
        at = onPixelGrid(at, projection_.scale());
      projection_.setCentre(at);
      // The camera's own fields are remembered, not the centre rounded to the grid; otherwise the
      // next call would find a difference and report a move nobody made.
      cameraLat_ = camera.latitude;
      cameraLon_ = camera.longitude;
      cameraRange_ = camera.range;
      publishPixels_();
    }
  }
}

void PlanViewController::afterFrame(const SceneSnapshot& scene, const std::vector<LabelBox>& labels)
{
  labels_ = labels;
  symbols_.clear();
  symbols_.reserve(scene.platforms.size());
  for (const PlatformMark& m : scene.platforms)
  {
    const auto pixel = projection_.toPixel(m.at);
    // Far-off or non-finite pixels are dropped before rounding, so the conversion to int cannot
    // overflow. The order of scene.platforms is kept, and publishPixels_ relies on it when it
    // walks the list backwards.
    if (!std::isfinite(pixel.first) || !std::isfinite(pixel.second) || std::fabs(pixel.first) > 1e6 ||
        std::fabs(pixel.second) > 1e6)
      continue;
    symbols_.push_back({{static_cast<int>(std::lround(pixel.first)), static_cast<int>(std::lround(pixel.second))}, m.id});
  }
  sendDrawHook_(PI_CLIENT_DRAW_ON_REFRESH);
  publishPixels_();
}

void PlanViewController::giveBackRoom()
{
  korvStandin::shrinkVector(symbols_);
  korvStandin::shrinkVector(labels_);
  if (auto* display = host_.family<korvStandin::DisplayFamily>())
    korvStandin::shrinkVector(display->user().pixels.platforms);
}

void PlanViewController::heldRoom(HeldRoom& out) const
{
  out.emplace_back("symbols to pick", symbols_.capacity());
  out.emplace_back("labels to pick", labels_.capacity());
  if (const auto* display = host_.family<korvStandin::DisplayFamily>())
    out.emplace_back("platforms under the pixels", display->user().pixels.platforms.capacity());
}

void PlanViewController::sendDrawHook_(int message)
{
  // Calling an empty std::function throws, so a view built without a plug-in list leaves here.
  if (!plugins_)
    return;
  for (const PluginPort& port : plugins_())
  {
    // Each plug-in gets its own parameters, so nothing one of them writes reaches the next.
    PIFunctionParams_t params;
    // Going through unsigned int stops sign extension where long has 64 bits: -1 would arrive as
    // 4294967295, not as a 64-bit value.
    params.numbers[PI_PARAM_DRAW_FIRST] = static_cast<unsigned long>(static_cast<unsigned int>(projection_.width()));
    params.numbers[PI_PARAM_DRAW_SECOND] = static_cast<unsigned long>(static_cast<unsigned int>(projection_.height()));
    port.dispatch(message, &params);
  }
}

// Leaves the tether alone. Callers that move the centre on purpose clear it first, or the next
// followCamera_ would take the centre from the tethered camera again; zooming keeps it.
void PlanViewController::toCamera_()
{
  auto* display = host_.family<korvStandin::DisplayFamily>();
  if (display == nullptr)
    return;
  korvStandin::Camera& camera = display->views().camera(korvStandin::Viewports::kMainView);
  camera.latitude = projection_.centre().lat * kRad;
  camera.longitude = projection_.centre().lon * kRad;
  camera.altitude = 0.0;
  camera.range = projection_.rangeForScale(camera.fovDeg);
  cameraLat_ = camera.latitude;
  cameraLon_ = camera.longitude;
  cameraRange_ = camera.range;
}

void PlanViewController::publishPixels_()
{
  auto* display = host_.family<korvStandin::DisplayFamily>();
  if (display == nullptr)
    return;
  korvStandin::PixelMap& map = display->user().pixels;
  const PlanProjection& p = projection_;
  const GeoPoint origin = p.toGeo(0.0, 0.0);
  map.enabled = true;
  map.originLat = origin.lat * kRad;
  map.originLon = origin.lon * kRad;
  // Negative because rows count downwards while latitude grows upwards: at 0.01 degrees per pixel,
  // one row down is 0.01 degrees further south.
  map.latPerPixelY = -p.scale() * kRad;
  map.lonPerPixelX = p.scale() * kRad;
  map.noPosition.clear();
  // Rows beyond the poles show no ground.
  const double cy = (p.height() - 1) / 2.0;
  // topRow is the first row on the earth, bottomRow the first one past the south pole. With height
  // 181, centre latitude 0 and 2 degrees per pixel, cy is 90, so topRow is 45 and bottomRow 136:
  // rows 0 to 44 and 136 to 180 show no ground. The 1e-9 keeps a row lying exactly on a pole
  // despite rounding.
  const double topRow = std::ceil(cy - (90.0 - p.centre().lat) / p.scale() - 1e-9);
  const double bottomRow = std::floor(cy + (p.centre().lat + 90.0) / p.scale() + 1e-9) + 1.0;
  if (topRow > 0.0)
    map.noPosition.push_back(korvStandin::PixelRect{0, 0, p.width(), static_cast<int>(std::min<double>(topRow, p.height()))});
  if (bottomRow < p.height())
    map.noPosition.push_back(
        korvStandin::PixelRect{0, static_cast<int>(std::max(0.0, bottomRow)), p.width(), p.height()});
  // Platforms, the first rectangle holding a pixel counting: the labels (drawn over
  // the symbols), the symbols (the one drawn last lies on top, so it is listed
  // first), then the same a few pixels wider, symbols before labels.
  map.platforms.clear();
  const auto label = [&map](const LabelBox& b, int slack) {
    map.platforms.push_back(
        {korvStandin::PixelRect{b.left - slack, b.top - slack, b.right + slack, b.bottom + slack}, b.id});
  };
  const auto symbol = [&map](const std::pair<std::pair<int, int>, EntityId>& s, int slack) {
    // Right and bottom lie one past the last pixel, so the box is 2r + 1 wide and centred on the
    // symbol: r = 5 at x = 100 gives 95 to 106.
    const int x = s.first.first, y = s.first.second, r = kSymbolRadius + slack;
    map.platforms.push_back({korvStandin::PixelRect{x - r, y - r, x + r + 1, y + r + 1}, s.second});
  };
  for (auto it = labels_.rbegin(); it != labels_.rend(); ++it)
    label(*it, 0);
  for (auto it = symbols_.rbegin(); it != symbols_.rend(); ++it)
    symbol(*it, 0);
  for (auto it = symbols_.rbegin(); it != symbols_.rend(); ++it)
    symbol(*it, kPickSlack);
  for (auto it = labels_.rbegin(); it != labels_.rend(); ++it)
    label(*it, kPickSlack);
}

std::vector<PluginPort> PlanViewController::deliveryOrder() const
{
  std::vector<PluginPort> ports = plugins_ ? plugins_() : std::vector<PluginPort>();
  std::vector<PluginPort> order;
  order.reserve(ports.size());
  std::vector<bool> placed(ports.size(), false);
  if (auto* gui = host_.family<korvStandin::GuiFamily>())
  {
    const std::vector<void*>& grabbers = gui->widgets().mouseGrabbers();
    // Walking backwards puts the latest grab first, and the placed flags list a plug-in once
    // however many grabs it holds. Loaded A, B, C with grabs B, C, B gives B, C, A.
    for (auto g = grabbers.rbegin(); g != grabbers.rend(); ++g)
    {
      for (std::size_t i = 0; i < ports.size(); ++i)
      {
        // The null test keeps an empty grab entry from matching a port whose handle was left null.
        if (!placed[i] && ports[i].handle == *g && *g != nullptr)
        {
          placed[i] = true;
          order.push_back(ports[i]);
        }
      }
    }
  }
  for (std::size_t i = 0; i < ports.size(); ++i)
  {
    if (!placed[i])
      order.push_back(ports[i]);
  }
  return order;
}

bool PlanViewController::mouse(int kind, int x, int y, unsigned int state, int delta)
{
  cursorIn_ = true;
  cursorX_ = x;
  cursorY_ = y;
  auto* display = host_.family<korvStandin::DisplayFamily>();
  if (display != nullptr)
  {
    // The host's cursor data is set before delivery, so a plug-in that asks while handling the
    // event gets this event's position. Off the earth, the last ground position stays and only the
    // flag changes.
    GeoPoint at;
    const bool onEarth = cursor(at);
    display->user().cursorOnEarth = onEarth;
    if (onEarth)
      display->user().cursor = korvStandin::GeoPosition{at.lat * kRad, wrapLongitude(at.lon) * kRad, 0.0};
    display->user().mouseX = x;
    display->user().mouseY = y;
    if (kind == VIEW_LEFT_PRESS || kind == VIEW_RIGHT_PRESS || kind == VIEW_MOTION)
      display->user().entityUnderCursor = display->user().pixels.platformAt(x, y);
  }
  bool consumed = false;
  // The order is worked out once per event, so a grab taken or released by a handler counts from
  // the next event on.
  for (const PluginPort& port : deliveryOrder())
  {
    if (korvStandin::sendMouseEvent(host_, port.dispatch, kind, x, y, state, delta) != 0)
    {
      consumed = true;
      break;
    }
  }
  switch (kind)
  {
  case VIEW_LEFT_PRESS:
    leftPressTaken_ = consumed;
    // A new press forgets the earlier release, so doubleClick judges only the latest press and the
    // release that followed it.
    leftReleaseTaken_ = false;
    if (!consumed)
    {
      dragging_ = true;
      dragX_ = x;
      dragY_ = y;
    }
    break;
  case VIEW_MOTION:
    // A drag the view began pans to its end, whoever else watches the motion.
    if (dragging_ && (x != dragX_ || y != dragY_))
    {
      // Pans by the step since the last motion, then moves the drag point along, so the steps add
      // up to the whole drag.
      projection_.panPixels(x - dragX_, y - dragY_);
      dragX_ = x;
      dragY_ = y;
      if (display != nullptr)
        display->views().camera(korvStandin::Viewports::kMainView).tether.clear();
      toCamera_();
      publishPixels_();
    }
    break;
  case VIEW_LEFT_RELEASE:
    // The drag ends even when a plug-in consumed the release; otherwise the view would go on
    // panning with the button up.
    dragging_ = false;
    leftReleaseTaken_ = consumed;
    break;
  case VIEW_WHEEL:
    if (!consumed && delta != 0)
    {
      // One notch (120) gives 0.8, two give 0.64 and one back gives 1.25. Dividing by 120.0 lets
      // finer wheels zoom by fractions of a notch.
      projection_.zoomAbout(x, y, std::pow(kZoomPerNotch, delta / 120.0));
      toCamera_();
      publishPixels_();
    }
    break;
  default: break;
  }
  return consumed;
}

void PlanViewController::doubleClick(int x, int y)
{
  // A plug-in that used the click (a drawing's last corner) keeps the view where it is.
  if (!leftPressTaken_ && !leftReleaseTaken_)
    centreOnPixel_(x, y);
}

void PlanViewController::centreOnPixel_(int x, int y)
{
  const GeoPoint at = projection_.toGeo(x, y);
  // Rows beyond a pole give latitudes past 90 and are ignored, as is NaN, which fails the
  // comparison.
  if (std::fabs(at.lat) <= 90.0)
    centreOn(at);
}

const korvStandin::Menu* PlanViewController::contextMenu(int x, int y)
{
  auto* display = host_.family<korvStandin::DisplayFamily>();
  if (display == nullptr)
    return nullptr;
  return &display->openEntityMenu(display->user().pixels.platformAt(x, y));
}

void PlanViewController::key(ViewKey key)
{
  // An arrow key shifts the picture a quarter of the view the opposite way, like a drag: Left on a
  // view 800 wide moves it 200 pixels right, showing ground further west.
  const double stepX = projection_.width() / 4.0, stepY = projection_.height() / 4.0;
  const double cx = (projection_.width() - 1) / 2.0, cy = (projection_.height() - 1) / 2.0;
  switch (key)
  {
  case ViewKey::Left: projection_.panPixels(stepX, 0.0); break;
  case ViewKey::Right: projection_.panPixels(-stepX, 0.0); break;
  case ViewKey::Up: projection_.panPixels(0.0, stepY); break;
  case ViewKey::Down: projection_.panPixels(0.0, -stepY); break;
  case ViewKey::ZoomIn: projection_.zoomAbout(cx, cy, 0.5); break;
  case ViewKey::ZoomOut: projection_.zoomAbout(cx, cy, 2.0); break;
  case ViewKey::World: projection_.showWorld(); break;
  case ViewKey::CentreCursor:
    if (cursorIn_)
      centreOnPixel_(cursorX_, cursorY_);
    // centreOn has already cleared the tether and updated camera and pixels; with no cursor on the
    // earth, nothing changes at all.
    return;
  }
  if (key != ViewKey::ZoomIn && key != ViewKey::ZoomOut)
  {
    if (auto* display = host_.family<korvStandin::DisplayFamily>())
      display->views().camera(korvStandin::Viewports::kMainView).tether.clear();
  }
  toCamera_();
  publishPixels_();
}

void PlanViewController::leave()
{
  cursorIn_ = false;
  if (auto* display = host_.family<korvStandin::DisplayFamily>())
    display->user().cursorOnEarth = false;
}

void PlanViewController::centreOn(const GeoPoint& p)
{
  projection_.setCentre(p);
  if (auto* display = host_.family<korvStandin::DisplayFamily>())
    display->views().camera(korvStandin::Viewports::kMainView).tether.clear();
  toCamera_();
  publishPixels_();
}

bool PlanViewController::cursor(GeoPoint& out) const
{
  if (!cursorIn_)
    return false;
  // The position is written even when the result is false for a point beyond a pole, so callers
  // must go by the result.
  out = projection_.toGeo(cursorX_, cursorY_);
  return std::fabs(out.lat) <= 90.0;
}

std::string PlanViewController::statusText(double scenarioTime) const
{
  std::string text;
  GeoPoint at;
  if (cursor(at))
    text = degrees(at.lat, 'N', 'S') + "  " + degrees(wrapLongitude(at.lon), 'E', 'W');
  else
    text = "-";
  const double metres = projection_.scale() * kMetresPerDegree;
  // With a decimal point under every locale, as the summary's times (the line goes to the console too).
  const std::string scale = metres >= 1000.0 ? korvCore::cLocaleFormat("    1 px = %.3g km", metres / 1000.0)
                                             : korvCore::cLocaleFormat("    1 px = %.3g m", metres);
  // The scenario's time as the date and time it stands for.
  const korvStandin::Scenario* scenario = korvStandin::scenarioOf(host_);
  // Without a scenario the time counts from 1970, and an empty text shows as a dash.
  const std::string when =
      korvStandin::yearTimeText(scenario != nullptr ? scenario->referenceYear() : 1970, scenarioTime, 1);
  return text + scale + "    " + (when.empty() ? "-" : when);
}
}
