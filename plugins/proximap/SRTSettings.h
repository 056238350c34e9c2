#ifndef KORV_PLUGINS_PROXIMAP_SRTSETTINGS_H
#define KORV_PLUGINS_PROXIMAP_SRTSETTINGS_H

// The settings of the smart range tool: the reference platform, the reference and
// preset track lists, the auto-populate filter, the fence range, how association
// lines and labels are drawn, the units and precision of the dialog's numbers, the
// dialog's layout, style and hot key.
//
// The plain public fields are read and written directly by the dialogs, the
// graphics and the cache; changing them notifies nobody. The reference and the
// dialog style (window on top, font, colours) go through their setters, which tell
// the listeners of a real change, synchronously and in registration order.
//
// Colours are 0xRRGGBBAA (red in the most significant byte), the form the host's
// scene services take; FOX colours have red in the least significant byte
// (fromFoxColor / toFoxColor turn one into the other).
//
// The settings file is a FOX settings file (FX::FXSettings) with one section,
// "SETTINGS", and forty keys (see the table in SRTSettings.cpp), read and written
// by SRTSettingsFile. A value that cannot be read or that the dialogs could never
// set (a precision outside 0..8, a unit code that is no length unit, a negative or
// non-finite range, a negative column width or split) keeps the current value when
// a file is read, and the person is told. Entries this version does not know (a key
// a later version writes, another section) are kept as they were read and written
// back with the settings.
//
// Host main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FileReadRecord.h"
#include "plugins/proximap/SRTIdList.h"

namespace FX
{
class FXApp;
}

namespace PUCategoryFilter
{
class CategoryAndNameFilter;
}

class SRTSettings
{
public:
  class Listener
  {
  public:
    virtual ~Listener();
    virtual void referenceChanged() = 0;
    virtual void foxWindowStyleChanged() = 0;
  };

  // Columns of the dialog's two lists: Track, Crs, Spd, Alt, UD/DD, To/From, Rng.
  static constexpr int LIST_COLUMNS = 7;
  typedef std::array<int, LIST_COLUMNS> ColumnWidths;

  // The name of the action whose hot key the file keeps.
  static const char* const ACTION_NAME;

  // The lists and the filter are built on `manager`, which must outlive the
  // settings. The dialog font defaults to `app`'s normal font (empty without one).
  SRTSettings(FX::FXApp* app, CategoryManager& manager);
  SRTSettings(const SRTSettings&) = delete;
  SRTSettings& operator=(const SRTSettings&) = delete;
  ~SRTSettings();

  // Platforms offered as reference, and platforms always associated with it (its
  // ignored id always equals the reference).
  CompositeIdList referenceList;
  CompositeIdList presetList;
  // In-range platforms are fenced only when they pass it.
  std::shared_ptr<PUCategoryFilter::CategoryAndNameFilter> autoPopulateFilter;

  double range = 4000.0;             // fence radius (ground distance), metres
  bool autoEnableGraphics = true;    // new dialog rows start with their association on
  bool drawLines = true;             // association lines and labels are drawn at all
  bool includeAltitude = true;       // labels give the altitude
  bool includeVerticalDatum = true;  // ... followed by its datum text
  unsigned int stipple1Color = 0xFF0000FF;  // opaque red
  unsigned int stipple2Color = 0xFFFF00FF;  // opaque yellow
  unsigned int textColor = 0x00FFFFFF;      // opaque cyan
  std::string font = "arialbd.ttf 10";      // label font: file name and size
  int distanceUnits = 29;            // UTILS::UnitType_t: kiloyards
  int altitudeUnits = 24;            // UTILS::UnitType_t: feet
  int precision = 3;                 // decimals of ranges and altitudes in the dialog
  bool useMagVar = false;            // bearings magnetic instead of true
  bool useMslAlt = false;            // altitudes above mean sea level, not the ellipsoid
  bool useToRefHeading = false;      // labels give the bearing from platform to reference
  ColumnWidths presetColumnWidths{{90, 40, 45, 40, 60, 80, 50}};  // pixels
  ColumnWidths autoColumnWidths{{90, 40, 45, 40, 60, 80, 50}};
  int listSplit = 50;                // first pane of the dialog's list splitter, pixels
  int referenceTrackFilter = 0;      // PUCategoryFilter::FilterFrame::FilterState
  int presetTrackFilter = 0;
  std::string hotKey;                // accelerator text as last read from a file

  // Listeners are shared with whoever registered them.
  void addListener(std::shared_ptr<Listener> listener);
  // Removes every entry holding that listener object.
  void removeListener(const std::shared_ptr<Listener>& listener);

  std::uint64_t reference() const { return reference_; }
  // A new reference tells the listeners, becomes the preset list's ignored id and,
  // when not 0, re-polls the preset list with the host's platforms.
  void setReference(std::uint64_t id);

  // A platform the host removed: out of both lists at once, and no longer the
  // reference (back to none, which tells the listeners). The lists' listeners are
  // told later, by tellForgotten, once for a burst of removals (what they do, the
  // fence made again over every platform, would else be done for each); none of them
  // asks the host about the platform again. True when a list or the reference held it.
  bool forgetPlatform(std::uint64_t id);
  // Tells the listeners of each list that forgot platforms since the last call, once.
  void tellForgotten();
  // Every platform out of the lists and the reference (the scenario goes), the
  // listeners told at once.
  void forgetEveryPlatform();

  bool windowOnTop() const { return windowOnTop_; }
  void setWindowOnTop(bool onTop);
  std::string dialogFont() const { return dialogFont_; }
  void setDialogFont(const std::string& font);
  unsigned int dialogTextColor() const { return dialogTextColor_; }
  void setDialogTextColor(unsigned int color);
  unsigned int dialogBackgroundColor() const { return dialogBackgroundColor_; }
  void setDialogBackgroundColor(unsigned int color);

  // 0 on success, 1 when the file cannot be written (`error`, when given, then says
  // so: "cannot write \"PATH\": REASON"; the old file stays as it was). The file is
  // written whole or not at all. The hot key saved is the one the host has bound to
  // the action now.
  // With `readBefore` (what a load read of the file), a file another run changed since
  // is kept and the settings go beside it (korvCore::writeFileWholeOrBeside), `notice`
  // saying so; `written` is then what the file holds now, for the next such save.
  int saveToFile(const std::string& fileName, std::string* error = nullptr,
                 const korvCore::FileReadRecord* readBefore = nullptr, korvCore::FileReadRecord* written = nullptr,
                 std::string* notice = nullptr) const;
  // 0 on success, 1 when the file cannot be read or is no settings file: binary
  // data, UTF-16 text, or no "SETTINGS" section (nothing then changes; `problem`,
  // when given, says why in a few words: "no such file", "it is a folder, not a
  // file", ...). Keys the file lacks keep their values; the lists are polled after
  // their texts loaded. A key this version does not know is kept and written back
  // by saveToFile as it was (and told once). What a loaded file holds that is not
  // taken (a line that is no setting, a value that cannot be read or is out of
  // range, which keeps the current value) is one sentence each, naming the key and
  // the value: added to `warnings` when given, else told at once
  // (tellSettingsWarnings). `whole`, when given, says whether the load took every
  // line: false after a line or value that was not taken, so that a caller does not
  // write over such a file unasked.
  int loadFromFile(const std::string& fileName, std::string* problem = nullptr,
                   std::vector<std::string>* warnings = nullptr, bool* whole = nullptr);
  // What the last loadFromFile read of its file (not taken when it read nothing).
  const korvCore::FileReadRecord& lastRead() const { return read_; }
  // Each sentence on standard error and as a host warning.
  static void tellSettingsWarnings(const std::vector<std::string>& warnings);

  // 0xRRGGBBAA <-> FOX's colour (the bytes in the opposite order).
  static unsigned int toFoxColor(unsigned int rgba);
  static unsigned int fromFoxColor(unsigned int foxColor) { return toFoxColor(foxColor); }

private:
  korvCore::FileReadRecord read_;
  void fireReferenceChanged_() const;
  void fireFoxWindowStyleChanged_() const;

  std::uint64_t reference_ = 0;
  // The lists forgot platforms their listeners have not been told of.
  bool referenceListForgot_ = false;
  bool presetListForgot_ = false;
  bool windowOnTop_ = true;
  std::string dialogFont_;
  unsigned int dialogTextColor_ = 0xFFFFFFFF;        // white
  unsigned int dialogBackgroundColor_ = 0x000000FF;  // black
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::shared_ptr<SRTAbstractIdList::Listener> referenceChooser_;
  // Entries of the files loaded that this version does not know: section -> key ->
  // value, written back as they were read (a later load's value of a key wins).
  std::map<std::string, std::map<std::string, std::string>> keptEntries_;
};

#endif
