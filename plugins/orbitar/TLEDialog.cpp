/*
 * Builds the plug-in's settings dialog and ties its controls to the shared preferences object.
 * Handlers write a control's value into the preferences, and idle() copies the preferences back
 * into the controls, so a loaded file, a reset or a typed value all become visible by the same
 * path. Connecting and disconnecting are passed to the owning application; idle() then reads from
 * the preferences' engine pointer whether a connection exists and locks the settings it depends
 * on. The dialog also moves itself off the centre of the host's view when the satellite there is
 * to stay visible.
 */
#include "plugins/orbitar/TLEDialog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <fx.h>

#include "core/String.h"
#include "framework/binding/Kelbrin.h"
#include "framework/binding/PIApplication.h"
#include "framework/binding/PIBase.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataScenario.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "plugins/orbitar/SatelliteIcon.h"
#include "plugins/orbitar/TLEPrefs.h"

namespace
{
  typedef int (TLEDialog::*Handler)(PIObject*, void*);

  // FOX 1.6 layout and frame options
  constexpr int LABEL_OPTIONS = 0x20;       // centred vertically
  constexpr int BUTTON_OPTIONS = 0x8;       // centred horizontally
  constexpr int FILL_X = 0x401;             // field, check button, colour well
  constexpr int SPINNER_OPTIONS = 0x5401;   // sunken, thick frame, filling
  constexpr int FILL_ALL = 0xC03;
  constexpr int INT_MAX_VALUE = 2147483647;

  const char SETTINGS_GROUP[] = "SETTINGS";

  /// Label, tooltip and the same text again as status-line help
  std::string twice(const std::string& label, const std::string& tip)
  {
    return label + "\t" + tip + "\t" + tip;
  }

  /// Label and tooltip
  std::string once(const std::string& label, const std::string& tip)
  {
    return label + "\t" + tip;
  }

  // Gives null for a null sender or one that is no window; the handlers test for this before they
  // read a value.
  PIGUI::PIWindow* windowOf(PIObject* sender)
  {
    return dynamic_cast<PIGUI::PIWindow*>(sender);
  }

  // The global may be null, so each user in this file checks it, or runs after a caller that has.
  TLEPrefs* prefs()
  {
    return TLEPrefGlobals::g_Prefs;
  }

  /// Asks Yes or No in a box of the host's toolkit, over its main window where it has one: true
  /// for Yes (No, Escape and the close button answer No)
  bool askYesNo(FX::FXApp* app, const std::string& text)
  {
    FX::FXWindow* owner = PICommon::getMainWindow();
    // The text goes in as an argument of "%s" because it contains a file name, in which a percent
    // sign would otherwise be taken as a format.
    const FX::FXuint answer = owner != nullptr
      ? FX::FXMessageBox::question(owner, FX::MBOX_YES_NO, "Save Configuration File", "%s", text.c_str())
      : FX::FXMessageBox::question(app, FX::MBOX_YES_NO, "Save Configuration File", "%s", text.c_str());
    return answer == FX::MBOX_CLICKED_YES;
  }

  /// Whether the settings may be written to `path`: yes when nothing there would be lost, else
  /// when the person answers Yes in a box of the host's toolkit. With no window to ask in, the
  /// file is kept and the person told why in a box over `parent`. The file this run loaded or
  /// last saved, changed on disk since, is asked about by the save itself (mayReplaceChanged).
  bool mayReplace(const std::string& path, PIGUI::PIWindow* parent)
  {
    // Answers yes without asking, because the save will find the same change and lead to
    // mayReplaceChanged; asking here as well would put two questions for one file.
    if (!prefs()->changedSinceRead(path).empty())
      return true;
    const std::string why = prefs()->whyNotWhole(path);
    if (why.empty())
      return true;
    const std::string shown = "\"" + korvCore::quotedForMessage(path, std::string::npos) + "\"";
    FX::FXApp* app = PICommon::getApplication();
    if (app == nullptr)
    {
      PICommon::debugMsgBox("Save Configuration File",
        korvCore::wrapForMessageBox(shown + " did not load whole: " + why +
                                    ". It is kept as it is; save the settings under another name."),
        parent);
      return false;
    }
    return askYesNo(app, shown + " did not load whole: " + why +
                           ".\nReplace it with these settings all the same? What did not read is lost.");
  }

  /// Whether the file this run loaded or last saved, which another run (or a person's editor)
  /// changed since, is to be replaced all the same: when the person answers Yes. With no window
  /// to ask in, it is kept and a box over `parent` says why.
  bool mayReplaceChanged(const std::string& path, PIGUI::PIWindow* parent)
  {
    const std::string shown = korvCore::quotedForMessage(path, std::string::npos);
    FX::FXApp* app = PICommon::getApplication();
    if (app == nullptr)
    {
      PICommon::debugMsgBox("Save Configuration File",
        korvCore::wrapForMessageBox(shown + " changed on disk since it was loaded. It is kept as it is; load it "
                                    "again, or save the settings under another name."),
        parent);
      return false;
    }
    return askYesNo(app, shown + " changed on disk since it was loaded. Replace it?");
  }
}

namespace
{
  /// The category column: 80 pixels, or wider where a row would not fit in the host's font
  /// (FOX cuts such a row to "Configur...")
  int categoryColumnWidth(const char* const* rows, size_t count)
  {
    constexpr int NARROWEST = 80;
    constexpr int ITEM_MARGINS = 16;  ///< the list's spacing around an item's text
    FX::FXApp* app = PICommon::getApplication();
    FX::FXFont* font = app ? app->getNormalFont() : nullptr;
    // A font without an id has not been created on the display yet, so its text cannot be
    // measured.
    if (!font || !font->id())
      return NARROWEST;
    int widest = NARROWEST;
    // A row of 70 pixels needs 70 + 16 = 86 and widens the column; one of 60 needs 76 and leaves
    // it at 80.
    for (size_t i = 0; i < count; ++i)
      widest = std::max(widest, font->getTextWidth(rows[i], static_cast<FX::FXuint>(std::strlen(rows[i]))) +
        ITEM_MARGINS);
    return widest;
  }
}

// The controls are made in the order in which they appear, page by page, and the ones used later
// are kept in members. title_ is kept as well, since moveClearOfViewCentre_ may have to find the
// host's window by it. No preference is read here; idle() fills in the values.
TLEDialog::TLEDialog(PIApp::PIApplication_v1_24* owner, const std::string& title)
  : PIGUI::PIDialogBox(title, nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2), title_(title), owner_(owner)
{
  using namespace PIGUI;
  // Binds a handler to this dialog, so the functors must not be called once the dialog is gone.
  const auto functor = [this](Handler handler) { return makeCallbackFunctor(this, handler); };
  const auto label = [](PICanvas* parent, const std::string& text, int options = LABEL_OPTIONS) {
    new PILabel(parent, text, options, 0, 0, 2, 2, 2, 2);
  };
  const auto button = [&](PICanvas* parent, const std::string& text, Handler handler, int options = BUTTON_OPTIONS) {
    return new PIButton(parent, text, functor(handler), options, 0, 0, 2, 2, 2, 2);
  };
  const auto check = [&](PICanvas* parent, const std::string& text, Handler handler) {
    return new PICheckButton(parent, text, functor(handler), FILL_X, 0, 0, 2, 2, 2, 2);
  };
  const auto field = [&](PICanvas* parent, int columns, Handler handler) {
    return new PITextField(parent, columns, functor(handler), FILL_X, 0, 0, 2, 2, 2, 2);
  };
  const auto spinner = [&](PICanvas* parent, int columns, int low, int high, Handler handler) {
    return new PISpinner(parent, columns, low, high, functor(handler), SPINNER_OPTIONS, 0, 0, 2, 2, 2, 2);
  };
  // The column count decides where a row ends, so adding or removing a child shifts all the later
  // ones in that matrix.
  const auto matrix = [](PICanvas* parent, int columns) {
    return new PIHorizontalMatrix(parent, columns, FILL_ALL, 0, 0, 2, 2, 2, 2, 2, 2);
  };

  icon_ = new PIIcon(nullptr);
  icon_->loadPNGByArray(SatelliteSpace_png, false);

  PIVerticalFrame* top = new PIVerticalFrame(this, FILL_ALL, 0, 0, 2, 2, 2, 2, 2, 2);
  PIHorizontalFrame* body = new PIHorizontalFrame(top, FILL_ALL, 0, 0, 2, 2, 2, 2, 2, 2);
  // The order must match that of the page() calls below, because onCmdListSelection uses the row
  // number as the switcher's page index.
  const char* const categories[] = { "Connection", "Configuration", "Footprint", "About" };
  const int column = categoryColumnWidth(categories, sizeof categories / sizeof categories[0]);
  PIVerticalFrame* left = new PIVerticalFrame(body, 0x5902, column + 4, 0, 0, 0, 0, 0, 0, 0);
  list_ = new PIList(left, "Category", column, FILL_ALL, 0, 0);
  for (const char* row : categories)
    list_->appendItem(row, nullptr);
  list_->mapFunction(functor(&TLEDialog::onCmdListSelection));
  list_->setSelectedItem(0);

  switcher_ = new PISwitcher(body, FILL_ALL, 0, 0, 2, 2, 2, 2);
  // Makes the next page of the switcher. A framed page gets an inner vertical frame in which
  // several matrices stack; the About page has one matrix and puts it straight into the group. The
  // return type is spelled out because the two returns have different pointer types.
  const auto page = [this](const char* title, bool framed) -> PICanvas* {
    PIVerticalFrame* frame = new PIVerticalFrame(switcher_, FILL_X, 0, 0, 0, 0, 0, 0, 2, 2);
    PIGroupBox* group = new PIGroupBox(frame, title, 0x4401, 0, 0, 2, 2, 2, 2, 2, 2);
    if (!framed)
      return group;
    return new PIVerticalFrame(group, FILL_ALL, 0, 0, 0, 0, 0, 0, 2, 2);
  };

  // Connection
  PICanvas* connection = page("Connection Settings", true);
  PICanvas* m = matrix(connection, 2);
  tleButton_ = button(m, once("  TLE...  ", "Loads a TLE file"), &TLEDialog::onCmdLoadTLEFile);
  tleField_ = field(m, 25, &TLEDialog::onCmdLoadTLEFileChange);
  // Label, spinner and unit take three cells, so the two settings fill one row of six.
  m = matrix(connection, 6);
  label(m, twice("Data Limit:", "Controls the amount of data points a platform is logged in Korvid"));
  dataLimitSpinner_ = spinner(m, 6, 5, 1000000, &TLEDialog::onCmdPlatDataLimitChange);
  label(m, "pts");
  label(m, twice("  Thread Timer:", "Rate at which the background TLE thread is polled for data"));
  // The limits come from TLEPrefs, so a change there reaches the spinner without an edit here.
  threadTimerSpinner_ = spinner(m, 5, TLEPrefs::MIN_THREAD_TIMER, TLEPrefs::MAX_THREAD_TIMER,
    &TLEDialog::onCmdThreadTimerChange);
  label(m, "Hz");
  m = matrix(connection, 3);
  appendCheck_ = check(m, twice("Append", "When selected a connect will append to an existing scenario"),
    &TLEDialog::onCmdAppendCheck);
  debugOutputCheck_ = check(m,
    twice("Debug Output", "When selected will output status messages to the console window"),
    &TLEDialog::onCmdDebugOutputCheck);
  centerSatelliteCheck_ = check(m, twice("Center Satellite", "When selected will center view on first satellite"),
    &TLEDialog::onCmdCenterSatelliteCheck);
  m = matrix(connection, 3);
  label(m, twice("Classification:", "Sets the classification display in the Korvid overlay"));
  classificationField_ = field(m, 15, &TLEDialog::onCmdClassificationChange);
  // This colour is only a start value; idle() replaces it with the one in the preferences.
  colorWell_ = new PIColorWell(m, 0xFFFFFF00, functor(&TLEDialog::onCmdClassificationColorChange), FILL_X, 0, 0,
    0, 0, 0, 0);

  // Configuration
  PICanvas* configuration = page("Configuration Settings", true);
  m = matrix(configuration, 3);
  saveOptsButton_ = button(m, twice(" Save Options... ", "Saves all loaded settings to the registry"),
    &TLEDialog::onCmdSaveOpts);
  restoreOptsButton_ = button(m, twice(" Restore Options ", "Restores preconfigured options from the registry"),
    &TLEDialog::onCmdLoadOpts);
  resetOptsButton_ = button(m, twice(" Reset Options ", "Resets to the default settings"), &TLEDialog::onCmdResetOpts);
  m = matrix(configuration, 2);
  configButton_ = button(m, twice(" Config... ", "Loads TLE configuration file"), &TLEDialog::onCmdLoadConfigFile);
  configField_ = field(m, 25, &TLEDialog::onCmdLoadConfigFileChange);
  // No member keeps this button, so idle() cannot disable it: the rule file can be chosen during a
  // connection, and its field stays usable too.
  button(m, once(" Rules... ", "Loads a Korvid rule file"), &TLEDialog::onCmdSetRuleFile);
  ruleField_ = field(m, 35, &TLEDialog::onCmdSetRuleFileChange);
  m = matrix(configuration, 2);
  modelButton_ = button(m, twice("Default Model...", "Default Korvid model to associate to a satellite"),
    &TLEDialog::onCmdLoadDefault3DModel, 0x409);
  modelField_ = field(m, 25, &TLEDialog::onCmdLoadDefault3DModelChange);

  // Footprint
  PICanvas* footprint = page("Footprint Settings", true);
  m = matrix(footprint, 3);
  addFootprintCheck_ = check(m,
    twice("Add Footprint  ", "When selected a footprint graphic will be added to each satellite"),
    &TLEDialog::onCmdAddFootprintCheck);
  graphicButton_ = button(m, once("  Graphic...  ", "Loads a image graphic representing the satellite footprint"),
    &TLEDialog::onCmdLoadRasterFile, FILL_X);
  footprintField_ = field(m, 25, &TLEDialog::onCmdLoadRasterFileChange);
  // Each setting again takes three cells, so two share a row and the fifth, the frequency, starts
  // a third row.
  m = matrix(footprint, 6);
  label(m, once("Hgt:", "Sets the physical height dimension of the radar antenna (cm)"));
  antHgtSpinner_ = spinner(m, 6, 1, INT_MAX_VALUE, &TLEDialog::onCmdAntHgtChange);
  label(m, "cm");
  label(m, once("Len:", "Sets the physical length dimension of the radar antenna (cm)"));
  antLenSpinner_ = spinner(m, 6, 1, INT_MAX_VALUE, &TLEDialog::onCmdAntLenChange);
  label(m, "cm");
  label(m, once("Azim:", "Sets the antenna azimuth offset angle relative to satellite track [0, 359] (deg)"));
  antAzimSpinner_ = spinner(m, 6, 0, 359, &TLEDialog::onCmdAntAzimChange);
  label(m, "deg");
  label(m, once("Elev:", "Sets the antenna elevation offset angle [-90, 0] (deg)"));
  antElevSpinner_ = spinner(m, 6, -90, 0, &TLEDialog::onCmdAntElevChange);
  label(m, "deg");
  label(m, once("Freq:", "Sets the frequency of the radar (MHz)"));
  radarFreqSpinner_ = spinner(m, 6, 1, INT_MAX_VALUE, &TLEDialog::onCmdRadarFreqChange);
  label(m, "MHz");

  // About
  m = matrix(page("About", false), 1);
  label(m, "Developed By: Brenhold");
  label(m, "Korvid " + Kelbrin::fullSWVersion());
  label(m, "Korvid Plug-in API Version: " + PIBase::versionString());
  label(m, "  ", 0);
  label(m, "To show TLE command line options, in a cmd shell type:", 0);
  label(m, "  korvid --help", 0);

  // Buttons
  PIHorizontalMatrix* bottom = matrix(top, 2);
  PIHorizontalFrame* connectFrame = new PIHorizontalFrame(bottom, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  connectButton_ = button(connectFrame, twice("   Connect   ", "Connect to an existing TLE feed"),
    &TLEDialog::onCmdConnect);
  disconnectButton_ = button(connectFrame, twice(" Disconnect ", "Disconnect from a TLE feed"),
    &TLEDialog::onCmdCancel);
  PIHorizontalFrame* closeFrame = new PIHorizontalFrame(bottom, FILL_X, 0, 0, 2, 2, 2, 2, 2, 2);
  button(closeFrame, twice(" Close ", "Hides the plug-in"), &TLEDialog::onCmdDismiss, 4);

  setIcon(icon_);

  // Of these, the debug check, the data limit, the thread timer, the classification field and the
  // colour well are absent from the list that idle() switches, so they stay enabled during a
  // connection.
  for (PIGUI::PIWindow* control : { configButton_, debugOutputCheck_, tleButton_, dataLimitSpinner_,
         threadTimerSpinner_, configField_, classificationField_, colorWell_, addFootprintCheck_, graphicButton_,
         footprintField_, radarFreqSpinner_, antHgtSpinner_, antLenSpinner_, antAzimSpinner_, antElevSpinner_ })
    control->enable();
}

TLEDialog::~TLEDialog()
{
  // The icon was made with a null first argument and is deleted here; it is the one object that
  // this destructor frees by hand.
  delete icon_;
  icon_ = nullptr;
}

void TLEDialog::show()
{
  // The base class shows the window first, because a box that is not shown cannot be placed by
  // moveClearOfViewCentre_.
  PIGUI::PIDialogBox::show();
  const TLEPrefs* p = prefs();
  // Without a connection, or without centring, there is no satellite in the middle of the view to
  // keep clear.
  if (p && p->engine && p->centerSatellite)
    keepClearOfViewCentre();
}

namespace
{
  /// A window's rectangle on the screen
  struct ScreenRect
  {
    int x = 0, y = 0, w = 0, h = 0;
    // The comparisons are strict, so rectangles that merely touch do not overlap: one from x = 0
    // with width 10 and one from x = 10 are apart.
    bool overlaps(const ScreenRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  };

  // Translates the window's own origin to the root window, which makes rectangles of windows at
  // different nesting depths comparable.
  ScreenRect onScreen(FX::FXWindow* w)
  {
    ScreenRect r;
    w->translateCoordinatesTo(r.x, r.y, w->getRoot(), 0, 0);
    r.w = w->getWidth();
    r.h = w->getHeight();
    return r;
  }

  /// The largest shown window inside `w` that holds no other: the host's view
  FX::FXWindow* largestLeaf(FX::FXWindow* w)
  {
    FX::FXWindow* best = nullptr;
    for (FX::FXWindow* child = w->getFirst(); child; child = child->getNext())
    {
      // Hidden children and top-level windows are passed over together with all they contain.
      if (!child->shown() || child->isMemberOf(FXMETACLASS(FX::FXTopWindow)))
        continue;
      // A child that has children counts only through its leaves and gives null when none of them
      // is shown.
      FX::FXWindow* candidate = child->getFirst() ? largestLeaf(child) : child;
      // Compares areas: a view of 800 x 600 (480000) beats a toolbar of 1000 x 30 (30000). On a
      // tie the first one found stays.
      if (candidate && (!best || candidate->getWidth() * candidate->getHeight() > best->getWidth() * best->getHeight()))
        best = candidate;
    }
    return best;
  }
}

void TLEDialog::keepClearOfViewCentre()
{
  // Set before the attempt, so that idle() goes on trying when the window is not on the screen
  // yet.
  clearOfCentrePending_ = true;
  if (moveClearOfViewCentre_())
    clearOfCentrePending_ = false;
}

// True means the matter is settled, whether the dialog moved, had no need to or has nowhere to go;
// false means the dialog's window is not ready and the call should be repeated.
bool TLEDialog::moveClearOfViewCentre_()
{
  FX::FXApp* app = PICommon::getApplication();
  FX::FXWindow* main = PICommon::getMainWindow();
  if (!app || !main || !main->id())
    return true;  // no windows on a screen: nothing to keep clear
  // The host's window of this dialog: its own handle, or its top window of that title
  FX::FXTopWindow* box = getFoxDialogBox();
  // Walks the top-level windows only when the dialog has no handle of its own, and stops at the
  // first match. The main window is excluded in case it bears the same title.
  for (FX::FXWindow* w = app->getRootWindow()->getFirst(); !box && w; w = w->getNext())
  {
    auto* top = dynamic_cast<FX::FXTopWindow*>(w);
    if (top && top != main && top->getTitle() == title_.c_str())
      box = top;
  }
  if (!box || !box->shown() || !box->id())
    return false;
  FX::FXWindow* view = largestLeaf(main);
  // When the main window has no shown leaf, the whole of it stands in for the view.
  const ScreenRect area = onScreen(view ? view : main);
  // The marker at the centre, its label to the right of it (pixels)
  constexpr int MARKER = 24;
  constexpr int LABEL = 160;
  constexpr int GAP = 8;
  const int cx = area.x + area.w / 2;
  const int cy = area.y + area.h / 2;
  // For a view of 800 x 600 at (100, 50) the centre is (500, 350), and the rectangle to keep clear
  // starts at (476, 326) with width 184 and height 48. It reaches 24 pixels to the left of the
  // centre and 160 to the right, where the label is.
  const ScreenRect satellite{ cx - MARKER, cy - MARKER, MARKER + LABEL, 2 * MARKER };
  ScreenRect dialog = onScreen(box);
  if (!dialog.overlaps(satellite))
    return true;
  const int screenW = box->getRoot()->getWidth();
  const int screenH = box->getRoot()->getHeight();
  // Continuing those numbers, a dialog 200 high would go to y = 326 + 48 + 8 = 382 below the
  // marker, or to y = 326 - 8 - 200 = 118 above it.
  const int below = satellite.y + satellite.h + GAP;
  const int above = satellite.y - GAP - dialog.h;
  const int right = satellite.x + satellite.w + GAP;
  const int left = satellite.x - GAP - dialog.w;
  // Places inside the view's height come first, below and then above; next the right and left
  // sides, as far as the screen allows; last a place below that runs past the view's lower edge.
  // Each case changes one coordinate only, since a gap along one axis is enough. In the example
  // 382 + 200 = 582 is within 650, so the first case applies.
  if (below + dialog.h <= area.y + area.h)
    dialog.y = below;
  else if (above >= area.y)
    dialog.y = above;
  else if (right + dialog.w <= screenW)
    dialog.x = right;
  else if (left >= 0)
    dialog.x = left;
  else if (below + dialog.h <= screenH)
    dialog.y = below;
  else
    return true;  // no place on this screen shows both
  // Moves by the difference between the wanted and the present screen position, because getX() and
  // getY() need not equal the screen position, for instance by the width of a window frame. With
  // getX() 300, screen x 304 and a wanted x of 668, the box goes to 664.
  box->move(box->getX() + dialog.x - onScreen(box).x, box->getY() + dialog.y - onScreen(box).y);
  return true;
}

void TLEDialog::idle()
{
  // A hidden dialog is not refreshed; its controls catch up at the first call after it is shown.
  if (!shown())
    return;
  // Repeats the placement that keepClearOfViewCentre could not finish, and does so before the
  // preferences are looked at, as it does not need them.
  if (clearOfCentrePending_ && moveClearOfViewCentre_())
    clearOfCentrePending_ = false;
  const TLEPrefs* p = prefs();
  if (!p)
    return;

  configField_->updateValue(p->configFile);
  tleField_->updateValue(p->tleFile);
  ruleField_->updateValue(p->ruleFile);
  // The data limit, the frequency and the antenna values are kept as doubles, while the spinners
  // take whole numbers.
  dataLimitSpinner_->updateValue(truncatedToInt(p->platformDataLimit));
  debugOutputCheck_->updateValue(p->debugOutput ? 1 : 0);
  appendCheck_->updateValue(p->append ? 1 : 0);
  centerSatelliteCheck_->updateValue(p->centerSatellite ? 1 : 0);
  classificationField_->updateValue(p->classification);
  colorWell_->updateValue(static_cast<int>(p->classificationColor));
  threadTimerSpinner_->updateValue(p->threadTimer);
  modelField_->updateValue(p->defaultModel);
  addFootprintCheck_->updateValue(p->addFootprint ? 1 : 0);
  footprintField_->updateValue(p->footprintFile);
  radarFreqSpinner_->updateValue(truncatedToInt(p->radarFreq));
  antLenSpinner_->updateValue(truncatedToInt(p->antLen));
  antHgtSpinner_->updateValue(truncatedToInt(p->antHgt));
  antAzimSpinner_->updateValue(truncatedToInt(p->antAzim));
  antElevSpinner_->updateValue(truncatedToInt(p->antElev));

  // A connection holds its file, scenario and footprint settings
  const bool connected = p->engine != nullptr;
  // Exactly one of the two buttons is enabled at a time.
  connectButton_->setEnabled(!connected);
  disconnectButton_->setEnabled(connected);
  for (PIGUI::PIWindow* control : { saveOptsButton_, restoreOptsButton_, resetOptsButton_, configButton_,
         configField_, tleButton_, tleField_, modelButton_, modelField_, appendCheck_, addFootprintCheck_,
         graphicButton_, footprintField_, radarFreqSpinner_, antHgtSpinner_, antLenSpinner_, antAzimSpinner_,
         antElevSpinner_ })
    control->setEnabled(!connected);
}

// Returns the chosen path, or an empty string when there is none or when it is not a readable
// regular file. Callers take an empty result as "change nothing", so a bad choice leaves the old
// setting in place.
std::string TLEDialog::chosenFile_(const std::string& caption, const std::string& key, const std::string& filter)
{
  const std::string path =
    PICommon::showFileLoadDialog(caption, key, filter, SETTINGS_GROUP, false, nullptr, std::string());
  if (path.empty())
    return path;
  const FX::FXString name(path.c_str());
  if (!FX::FXStat::isFile(name) || !FX::FXStat::isReadable(name))
    return std::string();
  return path;
}

int TLEDialog::onCmdListSelection(PIObject*, void* data)
{
  // The row number travels in the pointer's value itself; data is not an address here and must not
  // be dereferenced.
  const int row = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
  switcher_->setCurrent(row);
  // Clears the old selection first, so that only the row of the page now shown stays marked.
  list_->deselectAll();
  list_->setSelectedItem(row);
  return 1;
}

int TLEDialog::onCmdLoadTLEFile(PIObject*, void*)
{
  const std::string path =
    chosenFile_("Open TLE File", "LastTLEModelConfigDir", "TLE Model Mapping File (*.tle)\nAll Files (*)");
  if (!path.empty() && prefs())
    prefs()->tleFile = path;
  // Runs even when nothing was chosen, which puts the stored path back in the field.
  idle();
  return 1;
}

int TLEDialog::onCmdLoadConfigFile(PIObject*, void*)
{
  const std::string path =
    chosenFile_("Open Configuration File", "LastTLEConfigDir", "TLE Configuration File (*.cfg)\nAll Files (*)");
  if (!path.empty() && prefs())
    prefs()->loadConfigFile(path);
  idle();
  return 1;
}

int TLEDialog::onCmdSetRuleFile(PIObject*, void*)
{
  const std::string path =
    chosenFile_("Open Rule File", "LastRuleConfigDir", "Korvid Pref Rule Files (*.rul)\nAll Files (*)");
  if (!path.empty() && prefs())
  {
    // The path is only stored here; unlike the other file buttons, this one refreshes the dialog
    // only after a change.
    prefs()->ruleFile = path;
    idle();
  }
  return 1;
}

int TLEDialog::onCmdLoadDefault3DModel(PIObject*, void*)
{
  const std::string path = chosenFile_("Select a Default Unknown Model", "LastModelConfigDir",
    "All Supported Formats (*.opt,*.3db,*.flt,*.osg,*.osga,*.osgb,*.ive,*.obj,*.3ds,*.lwo,*.dxf,*.ac,*.png,*.gif,"
    "*.jpg,*.jpeg,*.rgb,*.tif,*.tiff,*.bmp,*.tmd,*.lst)\n"
    "Korvid Model Files (*.opt,*.3db,*.flt,*.osg,*.osga,*.osgb,*.ive,*.obj,*.3ds,*.lwo,*.dxf,*.ac)\n"
    "Image Files (*.png,*.gif,*.jpg,*.jpeg,*.rgb,*.tif,*.tiff,*.bmp)\n"
    "Media Player Video Icons (*.tmd,*.lst)\n"
    "All Files (*)");
  if (!path.empty() && prefs())
    prefs()->defaultModel = path;
  idle();
  return 1;
}

int TLEDialog::onCmdLoadRasterFile(PIObject*, void*)
{
  const std::string path = chosenFile_("Load Footprint Graphic", "LastFootprintGraphicDir",
    "Footprint Graphic Files (*.png,*.gif,*.jpg,*.jpeg,*.rgb,*.tif,*.tiff,*.bmp)\nAll Files (*)");
  if (!path.empty() && prefs())
    prefs()->footprintFile = path;
  idle();
  return 1;
}

// Saves to a file when one is named, and then to the registry in any case. The file passes up to
// two questions: whether content that did not load may be lost, and whether a change made on disk
// meanwhile may be overwritten.
int TLEDialog::onCmdSaveOpts(PIObject*, void*)
{
  const std::string path = PICommon::showFileSaveDialog("Save Configuration File", "LastTLEConfigDir",
    "TLE Configuration File (*.cfg)\nAll Files (*)", true, SETTINGS_GROUP, nullptr, std::string());
  if (!prefs())
    return 1;
  // A file that would not load whole, or that another run changed since this one read it, is
  // replaced only when the person says so; a save that fails keeps the old file and says why,
  // in a box over this window
  if (!path.empty() && mayReplace(path, this))
  {
    std::string error;
    bool changedOnDisk = false;
    // The first attempt does not force anything: a file changed on disk makes it fail and sets
    // changedOnDisk, which tells this case from other failures.
    int failed = prefs()->saveConfigFile(path, &error, false, &changedOnDisk);
    if (failed != 0 && changedOnDisk)
    {
      // The question takes the place of the first error text. After a No, failed is still set but
      // error is empty, so no second box appears; after a Yes, the repeated save fills in a new
      // text if it fails.
      error.clear();
      if (mayReplaceChanged(path, this))
        failed = prefs()->saveConfigFile(path, &error, true);
    }
    if (failed != 0 && !error.empty())
      PICommon::debugMsgBox("Save Configuration File", korvCore::wrapForMessageBox(error), this);
  }
  // Reached also when no file was named, the person refused or the file save failed, so the
  // registry copy does not depend on the file.
  prefs()->saveToRegistry();
  return 1;
}

int TLEDialog::onCmdLoadOpts(PIObject*, void*)
{
  if (prefs())
    prefs()->loadFromRegistry();
  idle();
  return 1;
}

int TLEDialog::onCmdResetOpts(PIObject*, void*)
{
  if (prefs())
    prefs()->resetPrefs();
  idle();
  return 1;
}

// Typed text is stored as it is, without the file test that chosenFile_ makes. An emptied field
// therefore empties the setting, and onCmdConnect then does nothing.
int TLEDialog::onCmdLoadTLEFileChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->tleFile = w->getValueText();
  idle();
  return 1;
}

int TLEDialog::onCmdLoadConfigFileChange(PIObject* sender, void*)
{
  // The typed name is handed to the loader rather than just stored, so the other settings can
  // change along with it.
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->loadConfigFile(w->getValueText());
  idle();
  return 1;
}

int TLEDialog::onCmdSetRuleFileChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->ruleFile = w->getValueText();
  idle();
  return 1;
}

int TLEDialog::onCmdLoadRasterFileChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->footprintFile = w->getValueText();
  idle();
  return 1;
}

int TLEDialog::onCmdLoadDefault3DModelChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
  {
    const std::string text = w->getValueText();
    // Empty text keeps the former model, unlike the other path fields, where it clears the
    // setting. There is no refresh here, so the former name returns to the field at the next
    // idle().
    if (!text.empty())
      prefs()->defaultModel = text;
  }
  return 1;
}

int TLEDialog::onCmdClassificationChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
  {
    prefs()->classification = w->getValueText();
    // Stored and passed on in the same step, since idle() updates only the dialog and would not
    // carry the new text to PIData.
    PIData::setClassification(prefs()->classification);
  }
  return 1;
}

int TLEDialog::onCmdClassificationColorChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
  {
    // The control gives a signed int, and the cast keeps its bits: 0xFFFFFF00 arrives as -256 and
    // becomes 0xFFFFFF00 again. idle() makes the opposite cast.
    prefs()->classificationColor = static_cast<unsigned int>(w->getValueInt());
    PIData::setClassificationColor(prefs()->classificationColor);
  }
  return 1;
}

int TLEDialog::onCmdPlatDataLimitChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->platformDataLimit = static_cast<double>(w->getValueInt());
  return 1;
}

int TLEDialog::onCmdThreadTimerChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->threadTimer = w->getValueInt();
  return 1;
}

int TLEDialog::onCmdAppendCheck(PIObject* sender, void*)
{
  // Any non-zero value counts as checked; the other check handlers read their controls the same
  // way.
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->append = w->getValueInt() != 0;
  return 1;
}

int TLEDialog::onCmdDebugOutputCheck(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->debugOutput = w->getValueInt() != 0;
  return 1;
}

int TLEDialog::onCmdCenterSatelliteCheck(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->centerSatellite = w->getValueInt() != 0;
  return 1;
}

int TLEDialog::onCmdAddFootprintCheck(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->addFootprint = w->getValueInt() != 0;
  return 1;
}

int TLEDialog::onCmdRadarFreqChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->setRadarFreq(static_cast<double>(w->getValueInt()));
  return 1;
}

int TLEDialog::onCmdAntHgtChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->setAntHgt(static_cast<double>(w->getValueInt()));
  return 1;
}

int TLEDialog::onCmdAntLenChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->setAntLen(static_cast<double>(w->getValueInt()));
  return 1;
}

int TLEDialog::onCmdAntAzimChange(PIObject* sender, void*)
{
  // The spinner's whole degrees are passed on unconverted, here between 0 and 359 and for the
  // elevation between -90 and 0, as limited in the constructor.
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->setAntAzim(static_cast<double>(w->getValueInt()));
  return 1;
}

int TLEDialog::onCmdAntElevChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender); w && prefs())
    prefs()->setAntElev(static_cast<double>(w->getValueInt()));
  return 1;
}

// Does nothing without an owner, preferences or a file name. The buttons are not switched here;
// idle() does that once the preferences show an engine.
int TLEDialog::onCmdConnect(PIObject*, void*)
{
  if (owner_ && prefs() && !prefs()->tleFile.empty())
  {
    // A copy, so that the argument stays valid even if opening the location changes the
    // preferences.
    const std::string file = prefs()->tleFile;
    owner_->openLocation(file, 0, PIData::PINetworkProtocol_t(0));
  }
  return 1;
}

int TLEDialog::onCmdCancel(PIObject*, void*)
{
  // The settings locked during the connection become usable again at the first idle() that finds
  // no engine.
  if (owner_)
    owner_->closeLocation();
  return 1;
}

int TLEDialog::onCmdDismiss(PIObject*, void*)
{
  // Only hides the window: a connection stays open, and show() brings the same dialog back.
  hide();
  return 1;
}
