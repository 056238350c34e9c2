#include "standin/view/PlanView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include <GL/gl.h>

#include <fox-1.6/fx.h>
#include <fox-1.6/fx3d.h>
#include <fox-1.6/fxkeys.h>

#include "core/FreedHeap.h"
#include "standin/host/Host.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/GogOverlays.h"
#include "standin/host/geofilter/GeoFilterFamily.h"

namespace korvStandinView
{
namespace
{
constexpr FX::FXuint kFrameMilliseconds = 33;
constexpr FX::FXuint kLongestFrameSpacing = 250;
// While the host's loop has work waiting (it turned without waiting since the last
// look), a costly look is followed by nine times its time, up to a second.
constexpr FX::FXuint kLongestBusyFrameSpacing = 1000;

// A plug-in's menu text as a FOX menu shows it: "&" is no mnemonic, a tab no
// accelerator column.
FX::FXString menuText(const std::string& text)
{
  std::string out;
  for (const char c : text)
  {
    if (c == '&')
      out += "&&";
    else
      out += c == '\t' ? ' ' : c;
  }
  return FX::FXString(out.c_str());
}

// A number that changes with what goes into it (FNV-1a over the bytes of values).
class Print
{
public:
  void bytes(const void* data, std::size_t size)
  {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
      hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  template <typename T> void value(const T& v)
  {
    static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value || std::is_pointer<T>::value, "a plain value");
    bytes(&v, sizeof v);
  }
  void text(const std::string& t)
  {
    value(t.size());
    bytes(t.data(), t.size());
  }
  // A place as the whole pixel it lies in on the earth's grid of pixels at the view's
  // scale; the view's centre is printed on the same grid (centre()). A move within a
  // pixel draws nothing new, and neither does a camera that follows a platform and
  // moves less than a pixel: measured from the view's own centre every still thing
  // would cross a pixel's edge at some time of such a move, one after the other.
  void pixel(const PlanProjection& projection, const GeoPoint& at)
  {
    const std::pair<long long, long long> p = gridPixel(projection, at);
    value(p.first);
    value(p.second);
  }
  static std::pair<long long, long long> gridPixel(const PlanProjection& projection, const GeoPoint& at)
  {
    return {wholePixel(projection.nearestLongitude(at.lon) / projection.scale()),
            wholePixel(at.lat / projection.scale())};
  }
  void centre(const PlanProjection& projection)
  {
    value(gridCentre(projection.centre().lat, projection.scale()));
    value(gridCentre(projection.centre().lon, projection.scale()));
  }
  static long long gridCentre(double degrees, double scale) { return wholePixel(degrees / scale); }
  // An angle to the half degree.
  void angle(double degrees) { value(std::isfinite(degrees) ? std::lround(degrees * 2.0) : 0L); }
  std::uint64_t result() const { return hash_; }

private:
  static long long wholePixel(double v)
  {
    if (!std::isfinite(v))
      return std::numeric_limits<long long>::min();
    return std::llround(std::max(-1e12, std::min(1e12, v)));
  }
  std::uint64_t hash_ = 14695981039346656037ull;
};
}

// The GL canvas: FOX events in, frames out.
class PlanCanvas : public FX::FXGLCanvas
{
  FXDECLARE(PlanCanvas)
public:
  enum
  {
    ID_FRAME = FX::FXGLCanvas::ID_LAST,
    ID_MENU_ITEM,
    ID_LAST
  };

  PlanCanvas(FX::FXComposite* parent, FX::FXGLVisual* visual, PlanView* view)
      : FX::FXGLCanvas(parent, visual, static_cast<FX::FXObject*>(nullptr), 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y), view_(view)
  {
    flags |= FLAG_ENABLED;
  }

  void create() override
  {
    FX::FXGLCanvas::create();
    schedule();
  }

  ~PlanCanvas() override { getApp()->removeTimeout(this, ID_FRAME); }

  void schedule(FX::FXuint milliseconds = kFrameMilliseconds)
  {
    if (view_ != nullptr && view_->animated_ && id() != 0)
      getApp()->addTimeout(this, ID_FRAME, milliseconds);
    spaced_ = milliseconds > kFrameMilliseconds;
  }
  void stop() { getApp()->removeTimeout(this, ID_FRAME); }

  long onPaint(FX::FXObject*, FX::FXSelector, void*)
  {
    view_->paint();
    return 1;
  }
  long onConfigure(FX::FXObject* sender, FX::FXSelector sel, void* data)
  {
    FX::FXGLCanvas::handle(sender, sel, data);
    view_->controller().resize(getWidth(), getHeight());
    return 1;
  }
  // Answers "not handled": a frame changes no widget's state, so FOX need not ask
  // every widget for its state after it, thirty times a second.
  //
  // A frame that cost more than half a tick (a scene of 50,000 platforms changing at
  // every look) is followed by twice its time without one, up to a quarter of a
  // second: frames take at most a third of the loop, and the plug-ins' and the host's
  // work between them is not held by a map that reads the whole scene again and again.
  // While the loop has work waiting (a burst handled a slice a turn) they take at most
  // a tenth of it, a frame a second at the least.
  long onFrame(FX::FXObject*, FX::FXSelector, void*)
  {
    FX::FXuint next = kFrameMilliseconds;
    const bool busy = view_->loopBusySinceLastLook_();
    if (shown())
    {
      const auto start = std::chrono::steady_clock::now();
      view_->frameIfChanged();
      const double cost = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      next = PlanView::frameSpacingMilliseconds(cost, busy);
    }
    else
      view_->lookAtRoom_();  // a hidden view gives back its room all the same
    schedule(next);
    return 0;
  }
  // The mouse or a key in the view: the plug-ins may draw after it (a shape being
  // drawn follows the pointer), so the next look draws a frame.
  void input()
  {
    if (view_ != nullptr)
      view_->inputSinceFrame_ = true;
    // A frame spaced out after a costly one comes at the usual tick for the mouse or a key.
    if (spaced_)
      schedule();
  }
  // No grab of FOX's own from press to release: the X server's grab of the pressed
  // button already sends the drag's motion and release here. FOX's grab is taken and
  // let go with the times of the press and release, and when the program reads a
  // press after the server had a later one (two clicks made while it was busy) the
  // server refuses that time, FOX grabs at the current time instead, its release then
  // comes too early to end the grab, and the next click elsewhere came here, lost.
  long onLeftPress(FX::FXObject*, FX::FXSelector, void* data)
  {
    input();
    const auto* e = static_cast<const FX::FXEvent*>(data);
    setFocus();
    view_->controller().mouse(VIEW_LEFT_PRESS, e->win_x, e->win_y, static_cast<unsigned int>(e->state));
    return 1;
  }
  long onLeftRelease(FX::FXObject*, FX::FXSelector, void* data)
  {
    input();
    const auto* e = static_cast<const FX::FXEvent*>(data);
    view_->controller().mouse(VIEW_LEFT_RELEASE, e->win_x, e->win_y, static_cast<unsigned int>(e->state));
    if (e->click_count == 2)
      view_->controller().doubleClick(e->win_x, e->win_y);
    return 1;
  }
  long onRightPress(FX::FXObject*, FX::FXSelector, void* data)
  {
    input();
    const auto* e = static_cast<const FX::FXEvent*>(data);
    // The menu opens on the release, unless a plug-in took the press.
    rightPressed_ =
        !view_->controller().mouse(VIEW_RIGHT_PRESS, e->win_x, e->win_y, static_cast<unsigned int>(e->state));
    return 1;
  }
  long onRightRelease(FX::FXObject*, FX::FXSelector, void* data)
  {
    input();
    const auto* e = static_cast<const FX::FXEvent*>(data);
    if (rightPressed_)
      view_->openMenu_(e->win_x, e->win_y, e->root_x, e->root_y);
    rightPressed_ = false;
    return 1;
  }
  long onMenuItem(FX::FXObject* sender, FX::FXSelector, void*)
  {
    if (view_ != nullptr)
      view_->menuChosen_(sender);
    return 1;
  }
  long onMotion(FX::FXObject*, FX::FXSelector, void* data)
  {
    input();
    const auto* e = static_cast<const FX::FXEvent*>(data);
    view_->controller().mouse(VIEW_MOTION, e->win_x, e->win_y, static_cast<unsigned int>(e->state));
    return 1;
  }
  long onWheel(FX::FXObject*, FX::FXSelector, void* data)
  {
    input();
    const auto* e = static_cast<const FX::FXEvent*>(data);
    view_->controller().mouse(VIEW_WHEEL, e->win_x, e->win_y, static_cast<unsigned int>(e->state), e->code);
    return 1;
  }
  long onLeave(FX::FXObject* sender, FX::FXSelector sel, void* data)
  {
    input();
    FX::FXGLCanvas::handle(sender, sel, data);
    view_->controller().leave();
    return 1;
  }
  long onKey(FX::FXObject* sender, FX::FXSelector sel, void* data)
  {
    input();
    const auto* e = static_cast<const FX::FXEvent*>(data);
    PlanViewController& c = view_->controller();
    switch (e->code)
    {
    case FX::KEY_Left: case FX::KEY_KP_Left: c.key(ViewKey::Left); return 1;
    case FX::KEY_Right: case FX::KEY_KP_Right: c.key(ViewKey::Right); return 1;
    case FX::KEY_Up: case FX::KEY_KP_Up: c.key(ViewKey::Up); return 1;
    case FX::KEY_Down: case FX::KEY_KP_Down: c.key(ViewKey::Down); return 1;
    case FX::KEY_plus: case FX::KEY_equal: case FX::KEY_KP_Add: c.key(ViewKey::ZoomIn); return 1;
    case FX::KEY_minus: case FX::KEY_KP_Subtract: c.key(ViewKey::ZoomOut); return 1;
    case FX::KEY_Home: case FX::KEY_w: c.key(ViewKey::World); return 1;
    case FX::KEY_c: c.key(ViewKey::CentreCursor); return 1;
    default: return FX::FXGLCanvas::handle(sender, sel, data);
    }
  }

  // The view is going: no more events reach it (not FOX's detach, which this must not hide).
  void forgetView() { view_ = nullptr; }

protected:
  PlanCanvas() = default;

private:
  PlanView* view_ = nullptr;
  bool rightPressed_ = false;  // a right press no plug-in took
  bool spaced_ = false;        // the next frame comes later than the usual tick
};

FXDEFMAP(PlanCanvas) kPlanCanvasMap[] = {
    FXMAPFUNC(FX::SEL_PAINT, 0, PlanCanvas::onPaint),
    FXMAPFUNC(FX::SEL_CONFIGURE, 0, PlanCanvas::onConfigure),
    FXMAPFUNC(FX::SEL_TIMEOUT, PlanCanvas::ID_FRAME, PlanCanvas::onFrame),
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, 0, PlanCanvas::onLeftPress),
    FXMAPFUNC(FX::SEL_LEFTBUTTONRELEASE, 0, PlanCanvas::onLeftRelease),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONPRESS, 0, PlanCanvas::onRightPress),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, 0, PlanCanvas::onRightRelease),
    FXMAPFUNC(FX::SEL_COMMAND, PlanCanvas::ID_MENU_ITEM, PlanCanvas::onMenuItem),
    FXMAPFUNC(FX::SEL_MOTION, 0, PlanCanvas::onMotion),
    FXMAPFUNC(FX::SEL_MOUSEWHEEL, 0, PlanCanvas::onWheel),
    FXMAPFUNC(FX::SEL_LEAVE, 0, PlanCanvas::onLeave),
    FXMAPFUNC(FX::SEL_KEYPRESS, 0, PlanCanvas::onKey),
};
FXIMPLEMENT(PlanCanvas, FX::FXGLCanvas, kPlanCanvasMap, ARRAYNUMBER(kPlanCanvasMap))

PlanView::PlanView(korvStandin::Host& host, void* parent, PluginList plugins)
    : host_(host), controller_(host, std::move(plugins)), renderer_(std::make_unique<PlanRenderer>())
{
  auto* composite = dynamic_cast<FX::FXComposite*>(static_cast<FX::FXWindow*>(parent));
  if (composite == nullptr)
    return;
  // A long read of an overlay ends with the run (a signal, File > Quit).
  renderer_->setStopQuery([&host] { return host.runEnding(); });
  auto* frame = new FX::FXVerticalFrame(composite, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::FRAME_NONE, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0);
  frame_ = frame;
  auto* visual = new FX::FXGLVisual(composite->getApp(), FX::VISUAL_DOUBLEBUFFER);
  visual_ = visual;
  canvas_ = new PlanCanvas(frame, visual, this);
  auto* status = new FX::FXLabel(frame, "-", nullptr, FX::LAYOUT_FILL_X | FX::JUSTIFY_LEFT | FX::FRAME_SUNKEN);
  status_ = status;

  const std::string file = Coastlines::defaultFile();
  auto coast = std::make_shared<Coastlines>();
  if (file.empty())
    coastlineProblem_ = "no shoreline file (install gmt-gshhg-low)";
  else if (coast->load(file, coastlineProblem_))
  {
    coastlinesRead_ = true;
    coastlines_ = coast;
    renderer_->setCoastlines(coast);
  }
  controller_.resize(800, 600);
  if (composite->id() != 0)
  {
    visual->create();
    frame->create();
    composite->recalc();
    composite->layout();
  }
}

PlanView::~PlanView()
{
  closeMenu_();
  auto* frame = static_cast<FX::FXVerticalFrame*>(frame_);
  if (canvas_ != nullptr)
  {
    canvas_->stop();
    canvas_->forgetView();
    // GL objects go with the context they were made in.
    if (canvas_->id() != 0 && canvas_->makeCurrent())
    {
      renderer_.reset();
      canvas_->makeNonCurrent();
    }
  }
  renderer_.reset();
  FX::FXComposite* parent = frame != nullptr ? static_cast<FX::FXComposite*>(frame->getParent()) : nullptr;
  delete frame;
  delete static_cast<FX::FXGLVisual*>(visual_);
  if (parent != nullptr)
    parent->recalc();
}

void* PlanView::canvas() const { return static_cast<FX::FXGLCanvas*>(canvas_); }
int PlanView::width() const { return canvas_ != nullptr ? canvas_->getWidth() : 0; }
int PlanView::height() const { return canvas_ != nullptr ? canvas_->getHeight() : 0; }

void PlanView::setAnimated(bool on)
{
  animated_ = on;
  if (canvas_ == nullptr)
    return;
  canvas_->stop();
  if (on)
    canvas_->schedule();
}

int PlanView::nextLookMilliseconds() const
{
  if (canvas_ == nullptr || !canvas_->getApp()->hasTimeout(canvas_, PlanCanvas::ID_FRAME))
    return -1;
  return static_cast<int>(canvas_->getApp()->remainingTimeout(canvas_, PlanCanvas::ID_FRAME));
}

const std::vector<LabelBox>& PlanView::labelsShown() const
{
  static const std::vector<LabelBox> none;
  return renderer_ != nullptr ? renderer_->labelsShown() : none;
}

RenderStats PlanView::paint(std::vector<std::uint8_t>* pixels)
{
  RenderStats stats;
  if (canvas_ == nullptr || canvas_->id() == 0 || renderer_ == nullptr)
    return stats;
  const int w = std::max(1, canvas_->getWidth()), h = std::max(1, canvas_->getHeight());
  if (w != controller_.projection().width() || h != controller_.projection().height())
    controller_.resize(w, h);
  const bool refused = refusedContexts_ > 0;
  if (refused)
    --refusedContexts_;
  if (refused || !canvas_->makeCurrent())
  {
    // Not drawn: the next look reads the scene and compares it again.
    readFrom_.valid = false;
    printOfRead_.reset();
    readByLook_ = false;
    return stats;
  }
  controller_.beforeFrame();
  const auto readStart = std::chrono::steady_clock::now();
  // A look that has just read the scene (frameIfChanged) draws what it read, unless
  // the draw hooks changed something since: 50,000 platforms are not read twice.
  // Any other paint (an expose, a picture asked for) reads it.
  const std::optional<std::uint64_t> lookPrint = printOfRead_;
  const bool readByLook = readByLook_ && readStillHolds_();
  printOfRead_.reset();
  readByLook_ = false;
  if (!readByLook)
    readScene_();
  const std::chrono::duration<double> read = std::chrono::steady_clock::now() - readStart;
  drawn_ = readByLook ? lookPrint : std::optional<std::uint64_t>(fingerprint_());
  drawnPlatforms_ = scene_.platforms.size();
  inputSinceFrame_ = false;
  ++framesDrawn_;
  stats = renderer_->render(controller_.projection(), scene_);
  stats.readSeconds = read.count();
  controller_.afterFrame(scene_, renderer_->labelsShown());
  if (pixels != nullptr)
  {
    pixels->assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(pixels->size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL gives the bottom row first.
    const std::size_t stride = static_cast<std::size_t>(w) * 4u;
    for (int y = 0; y < h; ++y)
      std::copy_n(rows.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                  pixels->data() + static_cast<std::size_t>(y) * stride);
  }
  if (static_cast<FX::FXGLVisual*>(visual_)->isDoubleBuffer())
    canvas_->swapBuffers();
  else
    glFlush();
  canvas_->makeNonCurrent();
  static_cast<FX::FXLabel*>(status_)->setText(statusText().c_str());
  return stats;
}

void PlanView::readScene_()
{
  // What it is read from is taken first: a change while it is read (there is none on
  // this thread) would read it again.
  ReadFrom from = readingNow_();
  // Trails thinned to half a pixel, as the renderer draws them.
  reader_.read(host_, scene_, controller_.projection().scale() / 2.0);
  ++scenesRead_;
  printOfRead_.reset();
  readByLook_ = false;
  from.time = scene_.time;
  from.until = reader_.holdsUntil();
  from.valid = true;
  readFrom_ = from;
}

PlanView::ReadFrom PlanView::readingNow_() const
{
  ReadFrom now;
  now.changes = host_.changes();
  if (auto* zones = host_.family<korvStandin::GeoFilterFamily>())
    now.zones = zones->service().revision();
  if (auto* view = host_.family<korvStandin::CommonViewFamily>())
    now.redraws = view->feedback().redraws();
  const auto* data = host_.family<korvStandin::DataFamily>();
  now.time = data != nullptr ? data->scenario().now() : 0.0;
  const PlanProjection& projection = controller_.projection();
  now.width = projection.width();
  now.height = projection.height();
  now.centreLat = projection.centre().lat;
  now.centreLon = projection.centre().lon;
  now.scale = projection.scale();
  return now;
}

bool PlanView::readStillHolds_() const
{
  const ReadFrom& last = readFrom_;
  if (!last.valid)
    return false;
  const ReadFrom now = readingNow_();
  // The scene at the same time, or later before the time the read said it holds to.
  const bool time = now.time == last.time || (now.time > last.time && now.time < last.until);
  return time && now.changes == last.changes && now.zones == last.zones && now.redraws == last.redraws &&
         now.width == last.width && now.height == last.height && now.centreLat == last.centreLat &&
         now.centreLon == last.centreLon && now.scale == last.scale;
}

unsigned PlanView::frameSpacingMilliseconds(double lookMilliseconds, bool loopBusy)
{
  if (!(lookMilliseconds >= 0.0))  // NaN too
    return kFrameMilliseconds;
  const double factor = loopBusy ? 9.0 : 2.0;
  const double longest = loopBusy ? kLongestBusyFrameSpacing : kLongestFrameSpacing;
  if (!(factor * lookMilliseconds > kFrameMilliseconds))
    return kFrameMilliseconds;
  return static_cast<unsigned>(std::min(factor * lookMilliseconds, longest));
}

bool PlanView::loopBusySinceLastLook_()
{
  const std::uint64_t turns = host_.loopTurns(), straight = host_.loopStraightOn();
  const bool busy = turns != loopTurnsSeen_ && turns - loopTurnsSeen_ == straight - loopStraightSeen_;
  loopTurnsSeen_ = turns;
  loopStraightSeen_ = straight;
  return busy;
}

bool PlanView::frameIfChanged()
{
  if (canvas_ == nullptr || canvas_->id() == 0 || renderer_ == nullptr)
    return false;
  const int w = std::max(1, canvas_->getWidth()), h = std::max(1, canvas_->getHeight());
  if (w != controller_.projection().width() || h != controller_.projection().height())
    controller_.resize(w, h);
  // Without the draw hooks: a look that finds nothing new enters no plug-in.
  controller_.followCamera();
  static_cast<FX::FXLabel*>(status_)->setText(statusText().c_str());
  // Nothing the scene is read from changed: it is what the last frame compared.
  if (!inputSinceFrame_ && readStillHolds_())
  {
    lookAtRoom_();
    return false;
  }
  readScene_();
  // Platforms come or gone draw a new picture, as their fingerprint would say (it
  // counts them): a burst's frames do not print 50,000 platforms each. The first look
  // after them with as many platforms as the last frame drew prints the scene and
  // draws it.
  if (scene_.platforms.size() == drawnPlatforms_)
  {
    const std::uint64_t print = fingerprint_();
    if (!inputSinceFrame_ && drawn_ && print == *drawn_)
    {
      lookAtRoom_();
      return false;
    }
    printOfRead_ = print;
  }
  readByLook_ = true;
  const std::uint64_t frames = framesDrawn_;
  paint();
  lookAtRoom_();
  return framesDrawn_ != frames;
}

void PlanView::lookAtRoom_()
{
  const auto steady = std::chrono::steady_clock::now().time_since_epoch();
  const double now = clockForTests_ ? clockForTests_() : std::chrono::duration<double>(steady).count();
  // The need of the scene as last read, which the next frame draws.
  if (!room_.over(scene_.platforms.size(), now))
    return;
  reader_.giveBackRoom(scene_);
  // Prints past the scene's platforms are of platforms gone (a frame drawn as they went
  // printed nothing).
  if (trailPrints_.size() > scene_.platforms.size())
    trailPrints_.resize(scene_.platforms.size());
  korvStandin::shrinkVector(trailPrints_);
  controller_.giveBackRoom();
  if (renderer_ != nullptr)
    renderer_->giveBackRoom();
  // glibc keeps what was freed in its heap for the next allocations: the room of a
  // burst's frames would stay resident (the host trims its heap after a burst too, but
  // its time and the view's need not agree).
  korvCore::giveBackFreedHeap();
}

HeldRoom PlanView::heldRoom() const
{
  HeldRoom out;
  reader_.heldRoom(scene_, out);
  out.emplace_back("trail prints", trailPrints_.capacity());
  controller_.heldRoom(out);
  if (renderer_ != nullptr)
    renderer_->heldRoom(out);
  return out;
}

std::uint64_t PlanView::fingerprint_() const
{
  Print print;
  const PlanProjection& projection = controller_.projection();
  print.value(projection.width());
  print.value(projection.height());
  // The centre to the pixel (a camera tethered to a platform moves it a little at a
  // time); the scale exactly.
  print.centre(projection);
  print.value(projection.scale());
  const long long centreLat = Print::gridCentre(projection.centre().lat, projection.scale());
  const long long centreLon = Print::gridCentre(projection.centre().lon, projection.scale());
  trailPrints_.resize(scene_.platforms.size());
  if (auto* view = host_.family<korvStandin::CommonViewFamily>())
    print.value(view->feedback().redraws());
  print.value(scene_.platforms.size());
  for (std::size_t i = 0; i < scene_.platforms.size(); ++i)
  {
    const PlatformMark& m = scene_.platforms[i];
    print.value(m.id);
    print.pixel(projection, m.at);
    print.value(m.hasHeading);
    print.angle(m.hasHeading ? m.headingDeg : 0.0);
    print.value(m.colour);
    print.value(m.symbol);
    print.value(m.showLabel);
    print.text(m.label);
    print.value(m.labelColour);
    print.value(m.trailColour);
    print.value(m.highlight);
    print.value(m.highlightColour);
    // A trail as the pixels it passes through, each once where points follow in the
    // same pixel: a point that comes within the pixel of the one before it (a slow
    // platform, a satellite seen from afar) draws nothing new. Kept by the trail's
    // revision, which stands for its points (none: read every time).
    TrailPrint& kept = trailPrints_[i];
    if (m.trailRevision == 0 || kept.id != m.id || kept.revision != m.trailRevision ||
        kept.scale != projection.scale() || kept.centreLat != centreLat || kept.centreLon != centreLon)
    {
      Print trail;
      std::pair<long long, long long> last{0, 0};
      bool first = true;
      for (const GeoPoint& p : m.trail)
      {
        const std::pair<long long, long long> at = Print::gridPixel(projection, p);
        if (first || at != last)
        {
          trail.value(at.first);
          trail.value(at.second);
        }
        first = false;
        last = at;
      }
      kept = TrailPrint{m.id, m.trailRevision, projection.scale(), centreLat, centreLon, trail.result()};
    }
    print.value(kept.print);
  }
  print.value(scene_.fans.size());
  for (const GeoFan& fan : scene_.fans)
  {
    print.value(fan.colour);
    print.value(fan.points.size());
    for (const GeoPoint& p : fan.points)
      print.pixel(projection, p);
  }
  print.value(scene_.lines.size());
  for (const GeoLine& line : scene_.lines)
  {
    print.value(line.colour);
    print.value(line.width);
    print.value(line.stipple);
    print.value(line.stippleShift);
    print.value(line.closed);
    print.value(line.points.size());
    for (const GeoPoint& p : line.points)
      print.pixel(projection, p);
  }
  print.value(scene_.texts.size());
  for (const GeoText& text : scene_.texts)
  {
    print.pixel(projection, text.at);
    print.text(text.text);
    print.value(text.colour);
  }
  // An overlay's text is what it was loaded with: its place in memory and its size
  // stand for it.
  print.value(scene_.gogs.size());
  for (const GogMark& gog : scene_.gogs)
  {
    print.value(gog.handle);
    print.value(gog.overlay);
    print.value(gog.anchored);
    if (gog.anchored)
    {
      print.pixel(projection, gog.anchor);
      print.angle(gog.anchorHeadingDeg);
    }
    if (const korvStandin::GogOverlay* o = gog.overlay)
    {
      print.value(o->text.data());
      print.value(o->text.size());
      print.value(o->host);
      print.value(o->finalized);
      print.value(o->shown);
      print.value(o->lineColor);
      print.value(o->fillColor);
      for (int i = 0; i < 3; ++i)
      {
        print.value(o->offsetFlags[i]);
        print.value(o->offsets[i]);
      }
    }
  }
  print.value(scene_.screenTexts.size());
  for (const ScreenText& text : scene_.screenTexts)
  {
    print.text(text.text);
    print.value(text.colour);
    print.value(text.background);
    print.value(text.x);
    print.value(text.y);
    print.value(text.percent);
    print.value(text.alignment);
  }
  return print.result();
}

std::string PlanView::statusText() const
{
  const auto* data = host_.family<korvStandin::DataFamily>();
  return controller_.statusText(data != nullptr ? data->scenario().now() : 0.0);
}

void PlanView::closeMenu_()
{
  // The menu's pane first: its cascades leave their submenus' panes alone.
  for (void* pane : menuPanes_)
    delete static_cast<FX::FXMenuPane*>(pane);
  menuPanes_.clear();
  menuItems_.clear();
}

void PlanView::fillMenu_(void* to, const korvStandin::Menu& menu)
{
  auto* pane = static_cast<FX::FXMenuPane*>(to);
  for (const korvStandin::MenuEntry* e : menu.shown())
  {
    switch (e->kind)
    {
    case korvStandin::MenuEntry::Kind::Item:
    {
      auto* item = new FX::FXMenuCommand(pane, menuText(e->text), nullptr, canvas_, PlanCanvas::ID_MENU_ITEM);
      if (!e->enabled)
        item->disable();
      menuItems_.emplace_back(item, e);
      break;
    }
    case korvStandin::MenuEntry::Kind::Separator: new FX::FXMenuSeparator(pane); break;
    case korvStandin::MenuEntry::Kind::SubMenu:
    {
      auto* sub = new FX::FXMenuPane(canvas_);
      menuPanes_.push_back(sub);
      if (e->subMenu)
        fillMenu_(sub, *e->subMenu);
      new FX::FXMenuCascade(pane, menuText(e->text), nullptr, sub);
      break;
    }
    }
  }
}

void PlanView::openMenu_(int x, int y, int rootX, int rootY)
{
  closeMenu_();
  auto* display = host_.family<korvStandin::DisplayFamily>();
  const korvStandin::Menu* menu = controller_.contextMenu(x, y);
  if (display == nullptr || menu == nullptr || menu->entries.empty() || canvas_ == nullptr || canvas_->id() == 0)
    return;
  menuSerial_ = display->ui().menuSerial();
  auto* pane = new FX::FXMenuPane(canvas_);
  menuPanes_.insert(menuPanes_.begin(), pane);
  fillMenu_(pane, *menu);
  for (void* p : menuPanes_)
    static_cast<FX::FXMenuPane*>(p)->create();
  pane->popup(nullptr, rootX, rootY);
}

void PlanView::menuChosen_(void* sender)
{
  auto* display = host_.family<korvStandin::DisplayFamily>();
  // Only while the host keeps the menu shown (a plug-in unloaded since takes it away).
  if (display == nullptr || display->ui().menuSerial() != menuSerial_)
    return;
  for (const auto& item : menuItems_)
  {
    if (item.first == sender)
    {
      display->chooseMenuEntry(item.second);
      return;
    }
  }
}

void* PlanView::menuPane() const
{
  if (menuPanes_.empty())
    return nullptr;
  auto* pane = static_cast<FX::FXMenuPane*>(menuPanes_.front());
  return pane->shown() ? pane : nullptr;
}
}
