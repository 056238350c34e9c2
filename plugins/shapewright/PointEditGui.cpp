#include "plugins/shapewright/PointEditGui.h"

#include "core/AngleString.h"
#include "core/String.h"
#include "core/ValidNumber.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "utils/MgrsConvert.h"
#include "utils/TextFormatter.h"
#include "utils/UnitConvenienceFunctions.h"

namespace OverlayEditor
{
namespace
{
// FOX layout flags.
constexpr int LAYOUT_CENTER_Y = 0x20;
constexpr int FIELD_OPTIONS = 0x401;         // fill horizontally, fill the matrix column
constexpr int MATRIX_OPTIONS = 0x401;
constexpr int ROW_OPTIONS = 0xC03;           // fill both ways and the matrix cell
constexpr int MENU_OPTIONS = 0x5401;         // thick sunken frame, fill horizontally, fill column
constexpr int SWITCHER_OPTIONS = 0x401;
constexpr int FIELD_COLUMNS = 10;
constexpr int NOTE_OPTIONS = 0x8000;          // lines left-justified

PIGUI::PILabel* rowLabel(PIGUI::PICanvas* parent, const std::string& text)
{
  return new PIGUI::PILabel(parent, text, LAYOUT_CENTER_Y, 0, 0, 2, 2, 2, 2);
}

PIGUI::PITextField* rowField(PIGUI::PICanvas* parent, FunctorTwoParams__* change)
{
  return new PIGUI::PITextField(parent, FIELD_COLUMNS, change, FIELD_OPTIONS, 0, 0, 2, 2, 2, 2);
}

PIGUI::PILabel* unitsLabel(PIGUI::PICanvas* parent, UTILS::UnitType_t units)
{
  return rowLabel(parent, UTILS::unitsGetTypeAbbrevStringNoNull(units));
}

PIGUI::PIHorizontalMatrix* panelMatrix(PIGUI::PICanvas* parent)
{
  return new PIGUI::PIHorizontalMatrix(parent, 3, MATRIX_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
}

// The characters a line under the fields holds: a note longer than the panel is wide is
// broken at blanks into lines of this many at most (a word longer than that stays whole).
constexpr std::size_t NOTE_LINE_CHARACTERS = 32;

// The note as the label shows it, broken into lines that fit the panel; each line break
// stands where a blank was. Characters are counted, not bytes (the degree sign is two).
std::string noteLines(const std::string& note)
{
  std::string out = note;
  std::size_t lineStart = 0;
  std::size_t lastBlank = std::string::npos;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
  {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if ((c & 0xC0) == 0x80)
      continue;  // a continuation byte of the character before
    if (c == ' ')
      lastBlank = i;
    ++characters;
    if (characters > NOTE_LINE_CHARACTERS && lastBlank != std::string::npos && lastBlank > lineStart)
    {
      out[lastBlank] = '\n';
      lineStart = lastBlank + 1;
      lastBlank = std::string::npos;
      characters = 0;
      for (std::size_t j = lineStart; j <= i; ++j)
        characters += (static_cast<unsigned char>(out[j]) & 0xC0) != 0x80 ? 1 : 0;
    }
  }
  return out;
}

double altitudeFrom(const Preferences& prefs, const PIGUI::PITextField* field)
{
  return UTILS::unitsConvertValue(prefs.altitudeUnits(), UTILS::UNITS_METERS, field->getValueDouble());
}

// An angle text in the preferences' geodetic units, as radians; false when it is no
// angle, with `why` saying so ("is not an angle: minutes 85 are not below 60").
bool angleFrom(const Preferences& prefs, const std::string& text, double& radians, std::string& why)
{
  double degrees = 0.0;
  if (korvCore::getAngleFromDegreeString(text, false, degrees, why) != 0)
    return false;
  // Degrees, degrees-minutes and degrees-minutes-seconds texts all read as degrees.
  UTILS::UnitType_t units = prefs.geodeticUnits();
  if (units == UTILS::UNITS_DEGREES_MINUTES || units == UTILS::UNITS_DEGREES_MINUTES_SECONDS)
    units = UTILS::UNITS_DEGREES;
  radians = UTILS::unitsConvertValue(units, UTILS::UNITS_RADIANS, degrees);
  return true;
}
}

// ---------------------------------------------------------------------------
// ValueUnitEntry

ValueUnitEntry::ValueUnitEntry(PIGUI::PICanvas* parent, const std::string& unitsText, const std::string& labelText,
                               FunctorTwoParams__* change)
{
  if (!labelText.empty())
    rowLabel(parent, labelText);
  field_ = rowField(parent, change);
  units_ = rowLabel(parent, unitsText);
}

ValueUnitEntry::~ValueUnitEntry() = default;

void ValueUnitEntry::setValue(const std::string& text) { field_->setValue(text); }

double ValueUnitEntry::getValue() const { return field_->getValueDouble(); }

void ValueUnitEntry::setUnitsText(const std::string& text) { units_->setValue(text); }

// ---------------------------------------------------------------------------
// LlaEditGUI

LlaEditGUI::LlaEditGUI(const Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change) : prefs_(prefs)
{
  // The page: the fields, and under them the line that says what a typed angle was
  // read as, or why it was refused.
  auto* page = new PIGUI::PIVerticalFrame(parent, SWITCHER_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 2);
  PIGUI::PIHorizontalMatrix* matrix = panelMatrix(page);
  rowLabel(matrix, "Lat:\tLatitude in specified units");
  latField_ = rowField(matrix, change);
  latUnits_ = unitsLabel(matrix, prefs_->geodeticUnits());
  rowLabel(matrix, "Lon: \tLongitude in specified units");
  lonField_ = rowField(matrix, change);
  lonUnits_ = unitsLabel(matrix, prefs_->geodeticUnits());
  rowLabel(matrix, "Alt:\tAltitude in specified units");
  altField_ = rowField(matrix, change);
  altUnits_ = unitsLabel(matrix, prefs_->altitudeUnits());
  note_ = new PIGUI::PILabel(page, "", NOTE_OPTIONS, 0, 0, 2, 2, 0, 0);
}

LlaEditGUI::~LlaEditGUI() = default;

namespace
{
// A latitude or longitude as the formatter writes it; one that shows as zero (a hair
// below it, or -0) is written as zero: north and east, as a person reads 0.
std::string latitudeText(const UTILS::TspiUnitsFormatter& formatter, double latitude)
{
  const std::string text = formatter.formatLatitude(latitude, korvCore::DEG_SYM_NONE, false);
  if (!(latitude < 0.0) || text.find_first_of("123456789") != std::string::npos)
    return text;
  return formatter.formatLatitude(0.0, korvCore::DEG_SYM_NONE, false);
}

std::string longitudeText(const UTILS::TspiUnitsFormatter& formatter, double longitude)
{
  const std::string text = formatter.formatLongitude(longitude, korvCore::DEG_SYM_NONE, false);
  if (!(longitude < 0.0) || text.find_first_of("123456789") != std::string::npos)
    return text;
  return formatter.formatLongitude(0.0, korvCore::DEG_SYM_NONE, false);
}
}

void LlaEditGUI::getLlaPoint(korvCore::Vec3& point) const
{
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  std::string note;
  bool typedAny = false;
  // One field: its angle, or the last one kept and the field showing it again. A text
  // the person typed (not the one shown) says what it was read as when it was written
  // with degrees, minutes and seconds, or why it was refused.
  const auto read = [&](PIGUI::PITextField* field, std::string& shown, bool isLatitude, double& angle) {
    const std::string text = field->getValueText();
    const bool typed = text != shown;
    typedAny = typedAny || typed;
    const double kept = angle;
    std::string why;
    const char* name = isLatitude ? "Latitude" : "Longitude";
    if (!angleFrom(*prefs_, text, angle, why))
    {
      shown = isLatitude ? latitudeText(formatter, kept) : longitudeText(formatter, kept);
      field->setValue(shown);
      if (typed)
        note += std::string(note.empty() ? "" : "; ") + name + " \"" + korvCore::quotedForMessage(text) + "\" " +
                why + ": it stays " + shown;
      return;
    }
    double plain = 0.0;
    if (!typed || korvCore::isValidNumber(text, plain, true))
      return;
    const std::string readAs =
        isLatitude ? korvCore::printLatitude(angle, korvCore::FMT_DEGREES_MINUTES_SECONDS, false, 2,
                                             korvCore::DEG_SYM_UTF8)
                   : korvCore::printLongitude(angle, korvCore::FMT_DEGREES_MINUTES_SECONDS, false, 2,
                                              korvCore::DEG_SYM_UTF8);
    note += std::string(note.empty() ? "" : "; ") + (isLatitude ? "Lat " : "Lon ") + korvCore::drawableUtf8(text) +
            " is " + readAs;
  };
  double latitude = last_.lat();
  read(latField_, shownLat_, true, latitude);
  double longitude = last_.lon();
  read(lonField_, shownLon_, false, longitude);
  // Fields that hold what the panel showed say nothing new: a read that follows the
  // owner showing the point again keeps the line. A text typed makes it anew (empty
  // for plain decimals).
  if (typedAny)
  {
    noteLat_ = latitudeText(formatter, latitude);
    noteLon_ = longitudeText(formatter, longitude);
    if (note != noteText_)
    {
      noteText_ = note;
      note_->setValue(noteLines(note));
    }
  }
  point = korvCore::Vec3(latitude, longitude, altitudeFrom(*prefs_, altField_));
  last_ = point;
}

void LlaEditGUI::updateValue(const korvCore::Vec3& point)
{
  last_ = point;
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  shownLat_ = latitudeText(formatter, point.lat());
  shownLon_ = longitudeText(formatter, point.lon());
  // The line speaks of the position read; another one shown makes it go.
  if (!noteText_.empty() && (shownLat_ != noteLat_ || shownLon_ != noteLon_))
  {
    noteText_.clear();
    note_->setValue(noteText_);
  }
  latField_->setValue(shownLat_);
  lonField_->setValue(shownLon_);
  altField_->setValue(formatter.formatAltitude(point.alt()));
}

void LlaEditGUI::notifyPrefsUpdate()
{
  latUnits_->setValue(UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->geodeticUnits()));
  lonUnits_->setValue(UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->geodeticUnits()));
  altUnits_->setValue(UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->altitudeUnits()));
}

// ---------------------------------------------------------------------------
// XyzEditGUI

XyzEditGUI::XyzEditGUI(const Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change) : prefs_(prefs)
{
  PIGUI::PIHorizontalMatrix* matrix = panelMatrix(parent);
  rowLabel(matrix, "X:\tX offset, where +X points East");
  xField_ = rowField(matrix, change);
  xUnits_ = unitsLabel(matrix, prefs_->rangeUnits());
  rowLabel(matrix, "Y:\tY offset, where +Y points North");
  yField_ = rowField(matrix, change);
  yUnits_ = unitsLabel(matrix, prefs_->rangeUnits());
  rowLabel(matrix, "Z:\tZ offset, where +Z points Up");
  zField_ = rowField(matrix, change);
  zUnits_ = unitsLabel(matrix, prefs_->rangeUnits());
}

XyzEditGUI::~XyzEditGUI() = default;

void XyzEditGUI::getXyzPoint(korvCore::Vec3& offsets) const
{
  const UTILS::UnitType_t units = prefs_->rangeUnits();
  offsets = korvCore::Vec3(UTILS::unitsConvertValue(units, UTILS::UNITS_METERS, xField_->getValueDouble()),
                           UTILS::unitsConvertValue(units, UTILS::UNITS_METERS, yField_->getValueDouble()),
                           UTILS::unitsConvertValue(units, UTILS::UNITS_METERS, zField_->getValueDouble()));
}

void XyzEditGUI::updateValue(const korvCore::Vec3& offsets)
{
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  xField_->setValue(formatter.formatDistance(offsets.x()));
  yField_->setValue(formatter.formatDistance(offsets.y()));
  zField_->setValue(formatter.formatDistance(offsets.z()));
}

void XyzEditGUI::notifyPrefsUpdate()
{
  const std::string units = UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  xUnits_->setValue(units);
  yUnits_->setValue(units);
  zUnits_->setValue(units);
}

// ---------------------------------------------------------------------------
// MgrsEditGUI

MgrsEditGUI::MgrsEditGUI(const Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change)
  : prefs_(prefs)
{
  // The page: the fields, and under them the line that says why a typed text was refused.
  auto* page = new PIGUI::PIVerticalFrame(parent, SWITCHER_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 2);
  PIGUI::PIHorizontalMatrix* matrix = panelMatrix(page);
  rowLabel(matrix, "GZD:\tGrid zone and 100km square");
  zoneField_ = rowField(matrix, change);
  new PIGUI::PIHorizontalFrame(matrix, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  rowLabel(matrix, "Easting/Northing:\tMGRS Easting and Northing components");
  digitsField_ = rowField(matrix, change);
  new PIGUI::PIHorizontalFrame(matrix, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  rowLabel(matrix, "Alt:\tAltitude in specified units");
  altField_ = rowField(matrix, change);
  altUnits_ = unitsLabel(matrix, prefs_->altitudeUnits());
  note_ = new PIGUI::PILabel(page, "", NOTE_OPTIONS, 0, 0, 2, 2, 0, 0);
}

MgrsEditGUI::~MgrsEditGUI() = default;

bool MgrsEditGUI::showPosition_(double latitude, double longitude) const
{
  std::string mgrs;
  std::string zone;
  std::string easting;
  std::string northing;
  if (UTILS::MgrsConvert::geodeticToMgrs(latitude, longitude, mgrs, nullptr) != 0 ||
      UTILS::MgrsConvert::divideMgrs(mgrs, zone, easting, northing, nullptr) != 0)
    return false;
  shownZone_ = zone;
  shownDigits_ = easting + northing;
  zoneField_->setValue(shownZone_);
  digitsField_->setValue(shownDigits_);
  return true;
}

void MgrsEditGUI::setNote_(const std::string& text) const
{
  if (text == noteText_)
    return;
  noteText_ = text;
  note_->setValue(noteLines(noteText_));
}

void MgrsEditGUI::getLlaPoint(korvCore::Vec3& point) const
{
  double latitude = 0.0;
  double longitude = 0.0;
  const std::string zone = zoneField_->getValueText();
  const std::string digits = digitsField_->getValueText();
  const bool typed = zone != shownZone_ || digits != shownDigits_;
  std::string why;
  if (UTILS::MgrsConvert::mgrsToGeodetic(UTILS::MgrsConvert::combineMgrs(zone, digits), latitude, longitude, &why) !=
      0)
  {
    latitude = last_.lat();
    longitude = last_.lon();
    showPosition_(latitude, longitude);
    if (typed)
    {
      while (!why.empty() && (why.back() == '.' || why.back() == ' '))
        why.pop_back();
      noteMgrs_ = shownZone_ + shownDigits_;
      setNote_("MGRS \"" + korvCore::quotedForMessage(zone + " " + digits) + "\" is not a position (" +
               korvCore::drawableUtf8(why) + "): it stays " + shownZone_ + " " + shownDigits_);
    }
  }
  else if (typed)
  {
    // A text read as it stands needs no line; it replaces the one before.
    setNote_(std::string());
  }
  point = korvCore::Vec3(latitude, longitude, altitudeFrom(*prefs_, altField_));
  last_ = point;
}

void MgrsEditGUI::updateValue(const korvCore::Vec3& point)
{
  if (!showPosition_(point.lat(), point.lon()))
    return;
  last_ = point;
  // The line speaks of the position kept; another one shown makes it go.
  if (!noteText_.empty() && shownZone_ + shownDigits_ != noteMgrs_)
    setNote_(std::string());
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  altField_->setValue(formatter.formatAltitude(point.alt()));
}

void MgrsEditGUI::notifyPrefsUpdate()
{
  altUnits_->setValue(UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->altitudeUnits()));
}

// ---------------------------------------------------------------------------
// PointEditGui

PointEditGui::PointEditGui(Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change) : prefs_(prefs)
{
  systemRow_ = new PIGUI::PIHorizontalFrame(parent, ROW_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PILabel(systemRow_, "Coordinate System:", 0, 0, 0, 2, 2, 2, 2);
  systemMenu_ = new PIGUI::PIOptionMenu(systemRow_, makeCallbackFunctor(this, &PointEditGui::onCmdSystemSelected),
                                        MENU_OPTIONS, 0, 0, 2, 2, 2, 2);
  systemMenu_->appendOption(prefs_->getStringFromSystem(Preferences::LLA));
  systemMenu_->appendOption(prefs_->getStringFromSystem(Preferences::MGRS));
  switcher_ = new PIGUI::PISwitcher(parent, SWITCHER_OPTIONS, 0, 0, 0, 0, 0, 0);
  lla_ = new LlaEditGUI(prefs_, switcher_, change);
  xyz_ = new XyzEditGUI(prefs_, switcher_, change);
  mgrs_ = new MgrsEditGUI(prefs_, switcher_, change);
  notifyPrefsUpdate();
}

PointEditGui::~PointEditGui()
{
  delete mgrs_;
  delete xyz_;
  delete lla_;
}

void PointEditGui::setLLAMode()
{
  page_ = LLA_PAGE;
  switcher_->setCurrent(page_);
}

void PointEditGui::setXYZMode()
{
  page_ = XYZ_PAGE;
  switcher_->setCurrent(page_);
}

void PointEditGui::setMGRSMode()
{
  page_ = MGRS_PAGE;
  switcher_->setCurrent(page_);
}

int PointEditGui::currentPage() const { return page_; }

void PointEditGui::setPointConverter(PointConverter* converter)
{
  converter_ = converter;
  if (converter_ != nullptr)
  {
    systemRow_->hide();
    setXYZMode();
    return;
  }
  systemRow_->show();
  if (prefs_->coordinateSystem() == Preferences::LLA)
    setLLAMode();
  else if (prefs_->coordinateSystem() == Preferences::MGRS)
    setMGRSMode();
}

void PointEditGui::getPoint(korvCore::Vec3& point) const
{
  switch (page_)
  {
  case LLA_PAGE: lla_->getLlaPoint(point); break;
  case XYZ_PAGE:
  {
    korvCore::Vec3 offsets;
    xyz_->getXyzPoint(offsets);
    if (converter_ != nullptr)
      converter_->convertXyzToLla(offsets, point);
    else
      point = offsets;
    break;
  }
  case MGRS_PAGE: mgrs_->getLlaPoint(point); break;
  default: break;
  }
}

void PointEditGui::setPoint(const korvCore::Vec3& point)
{
  switch (page_)
  {
  case XYZ_PAGE:
  {
    korvCore::Vec3 offsets = point;
    if (converter_ != nullptr)
      converter_->convertLlaToXyz(point, offsets);
    xyz_->updateValue(offsets);
    break;
  }
  case MGRS_PAGE: mgrs_->updateValue(point); break;
  default: lla_->updateValue(point); break;
  }
}

void PointEditGui::refresh()
{
  korvCore::Vec3 point;
  switch (page_)
  {
  case LLA_PAGE:
    // The fields show what was read; the line under them still says how.
    lla_->getLlaPoint(point);
    lla_->updateValue(point);
    break;
  case XYZ_PAGE:
    xyz_->getXyzPoint(point);
    xyz_->updateValue(point);
    break;
  case MGRS_PAGE:
    mgrs_->getLlaPoint(point);
    mgrs_->updateValue(point);
    break;
  default: break;
  }
}

void PointEditGui::notifyPrefsUpdate()
{
  if (systemMenu_->getValueInt() != static_cast<int>(prefs_->coordinateSystem()))
    systemMenu_->setValue(static_cast<int>(prefs_->coordinateSystem()));
  lla_->notifyPrefsUpdate();
  xyz_->notifyPrefsUpdate();
  mgrs_->notifyPrefsUpdate();
}

int PointEditGui::onCmdSystemSelected(PIObject* sender, void*)
{
  if (prefs_ == nullptr || sender == nullptr)
    return 1;
  auto* menu = dynamic_cast<PIGUI::PIOptionMenu*>(sender);
  if (menu == nullptr)
    return 1;
  const Preferences::CoordinateSystem system = prefs_->getSystemFromString(menu->getValueText());
  if (system == prefs_->coordinateSystem())
    return 1;
  korvCore::Vec3 point;
  if (system == Preferences::LLA)
  {
    mgrs_->getLlaPoint(point);
    lla_->updateValue(point);
    setLLAMode();
  }
  else
  {
    lla_->getLlaPoint(point);
    mgrs_->updateValue(point);
    setMGRSMode();
  }
  prefs_->setCoordinateSystem(system);
  return 1;
}
}
