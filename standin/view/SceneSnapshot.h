#ifndef KORV_STANDIN_VIEW_SCENESNAPSHOT_H
#define KORV_STANDIN_VIEW_SCENESNAPSHOT_H

// What the plan view draws in one frame, read from the stand-in host's models at the
// scenario clock's time: platforms with their trails, beams and gates as wedges,
// lines of bearing, projector footprints, the display services' animated lines and
// circles, the range tool's associations, the shared zones, the GOG overlays the
// host keeps, screen texts and overlay texts. Everything is in degrees and metres;
// colours are the host's 0xRRGGBBAA words. The snapshot holds no pointer into the
// models except the GOG overlays' texts (valid until the host changes its overlays,
// so a snapshot is drawn at once and thrown away).
//
// How the models map to the picture (choices of this view, the host's own rules
// being unknown to it):
// - A platform's display preferences are those the plug-ins set through the
//   display-preference services with the host's preference rules applied over them
//   (DisplayRules.h). A platform shows when it has a point at or before the clock's
//   time, its preference "draw" is on and its latest status is not off. Colour: the
//   preferences' override colour when set, else the latest colour the data services
//   set, else kPlatformColour. Label: the alias when the preferences say so and there
//   is one, else the name the platform goes by at the clock's time: its call sign (the
//   generic data "KORVID_Callsign" in force then, as rulesmith's Names page writes it)
//   where it has one, else its name; shown when the label preferences allow. Trail: the points
//   of the last historySeconds (kTrailSeconds when unset), at most historyPoints
//   (kTrailPoints when unset), in the track override colour when set, else in the
//   platform's colour. Symbol: a drawn picture of the platform's icon where the view
//   has one (PlatformSymbol), else a mark that says whether the icon is still the
//   one the platform had when the reader first read it (a kill that changes the
//   icon shows at once, a rebirth that gives it back shows as before).
// - Beams point from their platform at the platform's heading plus the beam's
//   azimuth and azimuth offset (type 9, absolute, at the azimuth alone) over their
//   horizontal beam width and length; gates are sectors of their beam's direction
//   plus the gate's azimuth, from the minimum to the maximum range; lines of bearing
//   run at their (true) azimuth for their range. Each shows while its latest status
//   (or, without one, its initial status) is not off.
// - A projector whose beam points more than 45 degrees down draws its footprint: a
//   circle of radius altitude * tan(fov / 2) below the platform.
// - Animated lines follow the great circle in their arc segments (at least one),
//   each drawn with both of its stipple patterns and colours, the patterns shifted by
//   shiftsPerSecond bits per second of scenario time; lines and circles show from
//   their begin time to their end time (a negative end: for ever).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "standin/view/PlanProjection.h"

namespace korvStandin
{
class Host;
struct GogOverlay;
}

namespace korvStandinView
{
typedef unsigned long EntityId;

constexpr std::uint32_t kPlatformColour = 0x4DD2FFFFu;
constexpr std::uint32_t kBeamColour = 0xFFFF0060u;
constexpr std::uint32_t kGateColour = 0xFF9900A0u;
constexpr std::uint32_t kLobColour = 0xFF5050FFu;
constexpr std::uint32_t kRangeColour = 0xFFFFFFFFu;
constexpr double kTrailSeconds = 60.0;
constexpr std::size_t kTrailPoints = 120;

// How a platform's symbol is drawn.
enum class PlatformSymbol : std::uint8_t
{
  Normal,      // its icon as the reader first read it: a diamond in its colour
  OtherIcon,   // another icon than that, of which the view has no picture: a square in its colour
  JollyRoger   // the icon "jolly_roger" (any folder, extension or letter case): a skull and crossbones
};

// What the view's holders of storage kept from frame to frame hold, each by name: its
// room (the elements its capacity holds, or a table's buckets), for tests.
typedef std::vector<std::pair<const char*, std::size_t>> HeldRoom;

struct PlatformMark
{
  EntityId id = 0;
  GeoPoint at;
  double altitude = 0.0;       // metres
  bool hasHeading = false;
  double headingDeg = 0.0;     // clockwise from north
  std::uint32_t colour = kPlatformColour;
  PlatformSymbol symbol = PlatformSymbol::Normal;
  bool showLabel = true;
  std::string label;
  std::uint32_t labelColour = 0xFFFFFFFFu;
  std::vector<GeoPoint> trail;  // oldest first, ending at `at`
  // Changes whenever the trail's points but its last (`at`) may have changed; the
  // same revision, the same points (no two trails made by any reader share one).
  // Zero: unknown, taken as changed every time.
  std::uint64_t trailRevision = 0;
  std::uint32_t trailColour = kPlatformColour;
  bool highlight = false;       // the circle highlight preference
  std::uint32_t highlightColour = 0;
};

// A line on the ground through its points (closed: the last joined to the first).
struct GeoLine
{
  std::vector<GeoPoint> points;
  std::uint32_t colour = 0xFFFFFFFFu;
  float width = 1.0f;
  std::uint16_t stipple = 0xFFFF;  // GL line stipple pattern, factor 1
  int stippleShift = 0;            // the pattern rotated by this many bits
  bool closed = false;
};

// A filled area: a triangle fan around its first point.
struct GeoFan
{
  std::vector<GeoPoint> points;
  std::uint32_t colour = 0;
};

struct GeoText
{
  GeoPoint at;
  std::string text;
  std::uint32_t colour = 0xFFFFFFFFu;
};

struct GogMark
{
  void* handle = nullptr;
  const korvStandin::GogOverlay* overlay = nullptr;
  bool anchored = false;  // attached to an entity that has a position now
  GeoPoint anchor;        // where: the origin of a relative overlay
  double anchorHeadingDeg = 0.0;
};

// Text over the view at a pixel: x from the left, y from the bottom (as overlay texts
// place it), `alignment` as PICommon::PIOverlayText says.
struct ScreenText
{
  std::string text;
  std::uint32_t colour = 0xFFFFFFFFu;
  std::uint32_t background = 0;
  double x = 0.0;
  double y = 0.0;
  bool percent = false;
  int alignment = 0;
};

struct SceneSnapshot
{
  double time = 0.0;  // scenario seconds
  bool live = false;
  std::vector<PlatformMark> platforms;
  std::vector<GeoFan> fans;    // beams, gates and zone fills, drawn first
  std::vector<GeoLine> lines;  // outlines, lines, circles, zones, associations
  std::vector<GeoText> texts;  // range labels
  std::vector<GogMark> gogs;
  // Overlays the host holds hidden (an overlay the Overlay Editor draws while it edits
  // it, and hides when it closes): not drawn, but what was read of them is kept, so
  // that showing one again does not read it again.
  std::vector<GogMark> hiddenGogs;
  std::vector<ScreenText> screenTexts;
};

// Reads the host's models frame after frame, keeping from one frame to the next what
// has not changed, so that a frame costs what changed since the last one rather than
// everything the scenario holds:
// - a platform's trail points are converted to degrees once, when they arrive (a
//   frame converts only the points added since the last one, whatever frame the
//   points were given in), thinned for the drawing as they come, and simplified
//   again only when the thinning kept a point more or one less, by blocks of a few
//   kept points of which only those at the trail's two ends are made again;
// - a platform is placed between the two points it was placed between in the last
//   frame without converting them again, looking at none of the host's points while
//   the clock stays between the same two;
// - the preference rules' verdict on a platform is kept until the rules, its name or
//   its category data in force change;
// - the marks of the snapshot it read into last are kept: a platform's trail is made
//   again only when the span of points it shows (or the thinning) changed, else only
//   its last point, the platform's place, moves; its label is copied only when the
//   text changed. A snapshot read into should be left as it was read (a different
//   one, or one whose marks changed in number or place, is filled whole).
// - a platform's icon name as it was first read, against which its icon is told as
//   its own or another (PlatformSymbol);
// What a platform shows (position, colour, label, symbol) is read afresh every frame.
class SceneReader
{
public:
  // What the last read did that costs: trails made again, trail points converted
  // from the host's form, labels whose text was copied.
  struct Work
  {
    std::size_t trails = 0;
    std::size_t points = 0;
    std::size_t labels = 0;
  };

  SceneReader();
  ~SceneReader();
  SceneReader(const SceneReader&) = delete;
  SceneReader& operator=(const SceneReader&) = delete;

  // Reads the host's models (any of its families may be missing) into `out`,
  // replacing what it held; the storage of its platforms' marks is reused. Trails
  // are simplified at `trailTolerance` degrees as LevelOfDetail.h simplifies
  // polylines (0 keeps every point): the first and the last points stay, and no
  // point of the whole trail lies further than twice the tolerance from the trail.
  void read(korvStandin::Host& host, SceneSnapshot& out, double trailTolerance = 0.0);
  const Work& lastWork() const;
  // The scenario time before which the last read stays as it was, while the host's
  // models stay as they were: a read at any time from the last read's time (`time` of
  // the snapshot) to before this one reads what it read. Infinity: at any later time;
  // the read's own time: at that time only (a platform between two of its points
  // moves, a stipple marches). It is the earliest of: the next point of a platform
  // placed at its last point, or of a beam, gate, line of bearing or projector; the
  // time the oldest point of a trail leaves it (its history seconds); the next status
  // or colour change of what is read; the next category data point (with preference
  // rules); the begin or end of an animated line or circle, and the next step of its
  // stipple.
  double holdsUntil() const;

  // Once a burst is over (the view says when: BurstRoom, ShrinkTable.h): lets go of
  // what it kept of platforms the last read did not find, and gives back the room its
  // lists and `last` (the snapshot it read into last, as it was read: its marks stay
  // as they were, kept for the next read) hold beyond what they need.
  void giveBackRoom(SceneSnapshot& last);
  // The room it holds, and the room of `last`'s marks.
  void heldRoom(const SceneSnapshot& last, HeldRoom& out) const;

  // What the reader keeps from frame to frame (defined where it is read).
  struct State;

private:
  std::unique_ptr<State> state_;
};

// Reads the host's models into `out` with a reader of its own (every trail point
// converted, none thinned); the storage of its platforms' marks is reused, so
// reading into the same snapshot frame after frame allocates little.
void readScene(korvStandin::Host& host, SceneSnapshot& out);

// Geometry helpers (degrees, metres, on the WGS-84 ellipsoid).
GeoPoint destination(const GeoPoint& from, double bearingDeg, double metres);
// `segments` + 1 points from a to b along the great circle (at least one segment).
std::vector<GeoPoint> greatCircle(const GeoPoint& a, const GeoPoint& b, int segments);
// A closed ring of `points` points around a centre (the last not repeating the first).
std::vector<GeoPoint> circle(const GeoPoint& centre, double radius, int points = 72);
}

#endif
