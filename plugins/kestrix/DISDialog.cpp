/*
 * Builds the plug-in's settings dialog and keeps its widgets in step with a preferences object.
 * The constructor lays out a category list, one page for each category and the connection buttons,
 * and binds the editable widgets to handler methods. Data then moves two ways: a handler stores an
 * edited value in prefs_, and for some settings also hands it to the running engine, while idle()
 * copies prefs_ and the engine's counts back into the widgets. Whether prefs_.engine is set
 * decides which widgets idle() enables. Connecting and disconnecting go through plugin_, which may
 * be null and is tested before each use.
 */
#include "plugins/kestrix/DISDialog.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "core/Constants.h"
#include "core/MonthDayTimeFormatter.h"
#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "framework/binding/IPv4Utils.h"
#include "framework/binding/PIApplication.h"
#include "framework/binding/PIBase.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "plugins/kestrix/DISIcon.h"
#include "plugins/kestrix/DISPluginEngine.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"
#include "utils/FUHTMLLaunch.h"

namespace DISPlugin
{
namespace
{
using Handler = int (DISDialog::*)(PIObject*, void*);

// Layout option words of the host's widgets, passed on unchanged.
constexpr int kLabelOptions = 0x20;
constexpr int kButtonOptions = 0x8;
constexpr int kModelButtonOptions = 0x409;
constexpr int kCloseButtonOptions = 0x4;
constexpr int kFillX = 0x401;
constexpr int kSpinnerOptions = 0x5401;
constexpr int kFillAll = 0xC03;
constexpr int kGroupOptions = 0x4401;
constexpr int kListColumnOptions = 0x5902;

// The two clock modes in which idle() leaves an appending connection alone. They are compared with
// the value of PIData::clockGetMode(), and any other mode makes idle() close the connection.
constexpr int kFreeWheel = 2;
constexpr int kSimulation = 3;

// Passed by chooseFile() to each file dialog. Configuration, rule, mapping and 3D model files
// share this group and are told apart by the key, while the seven model rows also share one key.
const char kSettingsGroup[] = "SETTINGS";
const char kMaker[] = "Developed By: Korvid Plug-in Team, Brenhold";

// The order must match the order of the page() calls in the constructor, because
// onCmdListSelection() uses the list row directly as the switcher index. "DIS" is row 3 and its
// page is the fourth one created.
const char* const kCategories[] = {"Network", "Statistics", "Application", "DIS", "Models", "About"};

// What one row of the Models page needs: a button that opens a file dialog and a text field beside
// it, each with its own handler. Both handlers must belong to the same ModelRow, or the two
// widgets would change different preferences.
struct ModelRowText
{
  const char* button;
  // Title of the file dialog that chooseModel_() opens, not a text shown on the page.
  const char* caption;
  // Runs when the row's button is pressed and ends in chooseModel_().
  Handler chooser;
  // Runs when the row's text field reports a change and ends in typedModel_().
  Handler typed;
};

// Indexed by ModelRow, so the entries must stay in the order of that enumeration. The constructor
// creates modelFields_[row] from entry row, and idle() fills the same field from modelOf_(row); an
// entry out of place would show one domain's model beside another domain's button.
const ModelRowText kModelRowTexts[] = {
    {"Unknown Model...\tDefault KORVID model to associate to a platform based on the DIS domain",
     "Select a Default Unknown Model", &DISDialog::onCmdLoadDefault3DModel, &DISDialog::onCmdLoadDefault3DModelChange},
    {"Ground Model...\tDefault KORVID model to associate to a platform based on the DIS domain",
     "Select a Default Ground Model", &DISDialog::onCmdLoadDefaultGround3DModel,
     &DISDialog::onCmdLoadDefaultGround3DModelChange},
    {"Air Model...\tDefault KORVID model to associate to a platform based on the DIS domain",
     "Select a Default Air Model", &DISDialog::onCmdLoadDefaultAir3DModel, &DISDialog::onCmdLoadDefaultAir3DModelChange},
    {"Surface Model...\tDefault KORVID model to associate to a platform based on the DIS domain",
     "Select a Default Surface Model", &DISDialog::onCmdLoadDefaultSurface3DModel,
     &DISDialog::onCmdLoadDefaultSurface3DModelChange},
    {"Subsurface Model...\tDefault KORVID model to associate to a platform based on the DIS domain",
     "Select a Default Subsurface Model", &DISDialog::onCmdLoadDefaultSubsurface3DModel,
     &DISDialog::onCmdLoadDefaultSubsurface3DModelChange},
    {"Space Model...\tDefault KORVID model to associate to a platform based on the DIS domain",
     "Select a Default Space Model", &DISDialog::onCmdLoadDefaultSpace3DModel,
     &DISDialog::onCmdLoadDefaultSpace3DModelChange},
    {"Detonation Model...\tDefault KORVID model to associate to a detonation message",
     "Select a Default Detonation Model", &DISDialog::onCmdLoadDefaultDetonationModel,
     &DISDialog::onCmdLoadDefaultDetonationModelChange},
};

// Gives null both for a null sender and for a sender that is not a window. Handlers that read a
// value test the result and leave the preference as it was in that case, but still return 1.
PIGUI::PIWindow* windowOf(PIObject* sender) { return dynamic_cast<PIGUI::PIWindow*>(sender); }

// A double shown in an integer widget: truncated toward zero, kept inside the int range
// (NaN shows 0).
int shownAsInt(double value)
{
  // NaN is the one value that does not equal itself. It has to be caught first, since it would
  // fail both range tests below and reach the cast, which is undefined for it.
  if (!(value == value))
    return 0;
  // Converting a double outside the int range is undefined, so both ends are cut off before the
  // cast. For example 3e9 gives 2147483647, while 12.9 passes both tests and gives 12.
  if (value >= 2147483647.0)
    return 2147483647;
  // The result is written as a subtraction because 2147483648 does not fit an int, so negating
  // that literal would not be an int expression.
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(value);
}

// The counterpart for unsigned counts needs an upper limit only: 3000000000 shows as 2147483647
// instead of turning negative.
int shownAsInt(std::uint64_t value) { return value > 2147483647u ? 2147483647 : static_cast<int>(value); }

// Callers pass the result through isReadableFile() before they use it, so a path that cannot be
// read changes no preference.
std::string chooseFile(const std::string& caption, const std::string& key, const std::string& filter)
{
  return PICommon::showFileLoadDialog(caption, key, filter, kSettingsGroup, false, nullptr, "");
}
}

// Each widget is handed to its parent on creation and is not deleted by this class; just the icon
// and the time format registry are. Pointers are kept for the widgets that idle() or a handler
// must reach later, while labels and a few buttons are created and left to their parent.
DISDialog::DISDialog(PIApp::PIApplication_v1_24* plugin, DISPrefs& prefs, const std::string& title)
    : PIGUI::PIDialogBox(title, nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2), plugin_(plugin), prefs_(prefs)
{
  using namespace PIGUI;
  // Kept for the life of the dialog so that onCmdOffsetTimeTextChange() can parse with the same
  // registry on each edit; the destructor frees it.
  timeFormats_ = new korvCore::TimeFormatterRegistry(false);

  // Ties a member function to this dialog, so the widgets call back into this object and it has to
  // exist for as long as they can fire.
  const auto functor = [this](Handler handler) { return makeCallbackFunctor(this, handler); };
  const auto label = [](PICanvas* parent, const std::string& text, int options = kLabelOptions) {
    new PILabel(parent, text, options, 0, 0, 2, 2, 2, 2);
  };
  const auto button = [&](PICanvas* parent, const std::string& text, Handler handler,
                          int options = kButtonOptions) {
    return new PIButton(parent, text, functor(handler), options, 0, 0, 2, 2, 2, 2);
  };
  const auto check = [&](PICanvas* parent, const std::string& text, Handler handler) {
    return new PICheckButton(parent, text, functor(handler), kFillX, 0, 0, 2, 2, 2, 2);
  };
  // A null handler makes a field that reports nothing back. The statistics and the mapping file
  // status use this, as they are for display only.
  const auto field = [&](PICanvas* parent, int columns, Handler handler) {
    return new PITextField(parent, columns, handler ? functor(handler) : nullptr, kFillX, 0, 0, 2, 2, 2, 2);
  };
  // The handlers store the spinner's number without a range check of their own, apart from the
  // thread timer, so low and high are also what keeps the stored preferences within bounds. Check
  // the casts in the handler before widening a range.
  const auto spinner = [&](PICanvas* parent, int low, int high, Handler handler) {
    return new PISpinner(parent, 15, low, high, functor(handler), kSpinnerOptions, 0, 0, 2, 2, 2, 2);
  };
  // Children are added row by row, so each row must supply exactly as many widgets as there are
  // columns. A statistic, for example, adds a label, a field and "#" to fill its three; leaving
  // out a unit label would shift what follows.
  const auto matrix = [](PICanvas* parent, int columns) {
    return new PIHorizontalMatrix(parent, columns, kFillAll, 0, 0, 2, 2, 2, 2, 2, 2);
  };

  PIVerticalFrame* mainFrame = new PIVerticalFrame(this, kFillAll, 0, 0, 2, 2, 2, 2, 2, 2);
  PIHorizontalFrame* upper = new PIHorizontalFrame(mainFrame, kFillAll, 0, 0, 2, 2, 2, 2, 2, 2);

  // Category list.
  PIVerticalFrame* left = new PIVerticalFrame(upper, kListColumnOptions, 84, 0, 0, 0, 0, 0, 0, 0);
  list_ = new PIList(left, "Category", 80, kFillAll, 0, 0);
  for (const char* row : kCategories)
    list_->appendItem(row, nullptr);
  // One page is visible at a time, so just one category may be selected.
  list_->setSelectionMode(PIList::SingleSelection);
  list_->mapFunction(functor(&DISDialog::onCmdListSelection));
  list_->setSelectedItem(0);

  // Pages.
  PIVerticalFrame* right = new PIVerticalFrame(upper, kFillAll, 0, 0, 0, 0, 0, 0, 0, 0);
  switcher_ = new PISwitcher(right, kFillX, 0, 0, 2, 2, 2, 2);
  new PIVerticalFrame(right, kFillAll, 0, 0, 0, 0, 0, 0, 2, 2);
  // Adds one direct child to switcher_ per call, and that child's position is the page index. The
  // box and filler frames go inside the child, so they do not disturb the count. With innerFrame
  // the caller gets a frame inside the group box to stack several matrices in; without it, the box
  // itself.
  const auto page = [this](const char* group, bool innerFrame) -> PICanvas* {
    PIVerticalFrame* frame = new PIVerticalFrame(switcher_, kFillX, 0, 0, 0, 0, 0, 0, 2, 2);
    PIGroupBox* box = new PIGroupBox(frame, group, kGroupOptions, 0, 0, 2, 2, 2, 2, 2, 2);
    new PIVerticalFrame(frame, kFillAll, 0, 0, 0, 0, 0, 0, 2, 2);
    if (!innerFrame)
      return box;
    return new PIVerticalFrame(box, kFillAll, 0, 0, 0, 0, 0, 0, 2, 2);
  };

  // Network.
  PICanvas* network = page("Network Settings", true);
  PICanvas* m = matrix(network, 2);
  label(m, "DIS IP Address:\tIP address of DIS data feed\nUse 127.0.0.1 for unicast data\nAn attempt to open a "
           "multicast socket is done\nThen an attempt is made to open a broadcast socket");
  ipField_ = field(m, 15, &DISDialog::onCmdIPTextChange);
  label(m, "DIS Port:\tDIS Port.  Range of ports is 1025 to 65535");
  portSpinner_ = spinner(m, 1025, 65535, &DISDialog::onCmdPortTextChange);
  label(m, "Network Interface:\tNetwork interface address to use for network reception\nEmpty value defaults to "
           "any/all interfaces");
  interfaceField_ = field(m, 15, &DISDialog::onCmdIFaceTextChange);
  label(m, "TTL:\tTime to live value for data transmissions\n0 is restricted to the same host\n1 is restricted to "
           "the same subnet\n32 is restricted to the same site\n64 is restricted to the same region\n128 is "
           "restricted to the same continent\n255 is unrestricted");
  ttlSpinner_ = spinner(m, 0, 255, &DISDialog::onCmdTTLChange);

  // Statistics: read-only fields.
  m = matrix(page("Statistics", false), 3);
  // m is captured by reference, so the row lands in whichever matrix m points to at the time of
  // the call. The field has no handler and is disabled; idle() writes its number.
  const auto statistic = [&](const std::string& text) {
    label(m, text);
    PITextField* f = field(m, 15, nullptr);
    label(m, "#");
    f->disable();
    return f;
  };
  currentEntitiesField_ = statistic(
      "Current Entity States:\tNumber of unique entity state PDUs the plug-in is currently maintaining\tNumber of "
      "unique entity state PDUs the plug-in is currently maintaining");
  peakEntitiesField_ = statistic(
      "Peak Entity States:\tPeak count of unique entity state PDUs the plug-in has managed at any point during an "
      "exercise");
  totalEntitiesField_ = statistic(
      "Total Entity States:\tSummation of the discovered unique entity state PDUs received during an exercise");
  totalMessagesField_ =
      statistic("Total Fire and Detonations:\tSummation of the detonation and fire PDUs received during an exercise");
  totalEmissionsField_ =
      statistic("Total Electronic Emissions:\tSummation of the electronic emission PDUs received during an exercise");
  totalZombiesField_ =
      statistic("Total Zombies:\tSummation of the zombie entity state PDUs detected during an exercise");

  // Application.
  PICanvas* application = page("Application Settings", true);
  m = matrix(application, 3);
  button(m, " Save Options... \tSaves all loaded settings to the registry", &DISDialog::onCmdSaveOpts);
  loadOptsButton_ =
      button(m, " Load Options... \tLoads preconfigured options from the registry", &DISDialog::onCmdLoadOpts);
  resetOptsButton_ =
      button(m, " Reset Options... \tResets to the default configuration of settings", &DISDialog::onCmdResetOpts);
  m = matrix(application, 2);
  configButton_ = button(m, " Config... \tLoads a user defined configuration file", &DISDialog::onCmdLoadConfigFile);
  configField_ = field(m, 25, &DISDialog::onCmdLoadConfigFileChange);
  m = matrix(application, 2);
  button(m, " Rules... \tLoads a KORVID rule file", &DISDialog::onCmdSetRuleFile);
  ruleField_ = field(m, 35, &DISDialog::onCmdSetRuleFileChange);
  m = matrix(application, 3);
  label(m, "Classification:\tSets the classification display in the KORVID overlay");
  classificationField_ = field(m, 15, &DISDialog::onCmdClassificationChange);
  classificationColorWell_ =
      new PIColorWell(m, 0xFFFFFF00u, functor(&DISDialog::onCmdClassificationColorChange), kFillX, 0, 0, 0, 0, 0, 0);
  m = matrix(application, 3);
  // Like the statistics row, this adds to the matrix m currently points to. The field has a
  // handler but starts disabled, and idle() enables it once there is no connection and append mode
  // is off.
  const auto reference = [&](const std::string& text, const std::string& unit, Handler handler) {
    label(m, text);
    PITextField* f = field(m, 15, handler);
    label(m, unit);
    f->disable();
    return f;
  };
  referenceYearField_ = reference(
      "Reference Year:\tAllows the user to set the reference year for the KORVID scenario. Not used in append mode.",
      "", &DISDialog::onCmdReferenceYearChange);
  referenceLatitudeField_ =
      reference("Reference Latitude:\tAllows the user to set the default origin for the KORVID display", "deg",
                &DISDialog::onCmdReferenceLatitudeChange);
  referenceLongitudeField_ =
      reference("Reference Longitude:\tAllows the user to set the default origin for the KORVID display", "deg",
                &DISDialog::onCmdReferenceLongitudeChange);
  referenceAltitudeField_ =
      reference("Reference Altitude:\tAllows the user to set the default origin for the KORVID display", "m",
                &DISDialog::onCmdReferenceAltitudeChange);
  m = matrix(application, 3);
  appendCheck_ = check(m, "Append Data\tWhen enabled, data will be appended to the current scenario",
                       &DISDialog::onCmdAppendScenarioCheck);
  messageOverlayCheck_ = check(m, "Messages in Overlay\tDisplays fire and detonation messages on the overlay screen",
                               &DISDialog::onCmdMessageOverlayCheck);
  verboseCheck_ = check(m, "Verbose\tWhen enabled, verbose status messages will be output to the console",
                        &DISDialog::onCmdDebugOutputCheck);

  // DIS.
  PICanvas* dis = page("DIS Settings", true);
  m = matrix(dis, 3);
  label(m, "DIS Exercise Filter:\tControls which exercise to listen and parse data\nUse 0 to parse all data");
  exerciseFilterSpinner_ = spinner(m, 0, 255, &DISDialog::onCmdDisExerciseIdChange);
  label(m, "ID");
  label(m, "Platform Data Limit:\tControls the number of data points stored for a platform\nSetting to 0 disables "
           "data limiting\nOnly applied during creation of platform");
  platformDataLimitSpinner_ = spinner(m, 0, 1000000, &DISDialog::onCmdPlatDataLimitChange);
  label(m, "pts");
  label(m, "Publisher Timeout:\tTimeout value to notify the user if the plug-in loses communication with a DIS "
           "publisher");
  publisherTimeoutSpinner_ = spinner(m, 5, 100000, &DISDialog::onCmdPublisherTimeoutChange);
  label(m, "sec");
  label(m, "Platform Timeout:\tLifetime of an entity state PDU before it is removed");
  platformTimeoutSpinner_ = spinner(m, 5, 1000000, &DISDialog::onCmdPlatformTimeoutChange);
  label(m, "sec");
  label(m, "Emission Timeout:\tLifetime of an electromagnetic emission PDU before it is removed");
  emissionTimeoutSpinner_ = spinner(m, 5, 1000000, &DISDialog::onCmdEmissionTimeoutChange);
  label(m, "sec");
  label(m, "Weapon Persistence:\tLifetime of a fire and detonation PDU before it is removed");
  weaponPersistenceSpinner_ = spinner(m, 5, 1000000, &DISDialog::onCmdWeaponPersistenceChange);
  label(m, "sec");
  label(m, "Background Thread Timer:\tRate at which the background DIS thread is polled for data");
  // The handler also passes this value through limitThreadTimer(), so the spinner is not the only
  // bound on the rate.
  threadTimerSpinner_ = spinner(m, 1, 30, &DISDialog::onCmdThreadTimerChange);
  label(m, "Hz");
  label(m, "Offset Time:\tDIS simulation timestamp offset: MON DAY YYYY HH:MM:SS.ss");
  offsetTimeField_ = field(m, 15, &DISDialog::onCmdOffsetTimeTextChange);
  label(m, " sec");
  // The parent is the page frame and not the matrix m, so the check box stands below the
  // three-column grid and takes no cell in it.
  restampCheck_ = check(dis, "Restamp Time\tWhen enabled data time will be restamped with time of arrival",
                        &DISDialog::onCmdTimeOfArrivalCheck);

  // Models.
  PICanvas* models = page("Model Settings", true);
  m = matrix(models, 2);
  // The loop counter is the ModelRow value. The same number selects the texts, the button, the
  // field and, in idle(), the preference.
  for (int row = 0; row < kModelRows; ++row)
  {
    modelButtons_[row] = button(m, kModelRowTexts[row].button, kModelRowTexts[row].chooser, kModelButtonOptions);
    modelFields_[row] = field(m, 25, kModelRowTexts[row].typed);
  }
  m = matrix(models, 2);
  modelsButton_ = button(m, " Models... \tLoads a user defined DIS entity type to KORVID model mapping file",
                         &DISDialog::onCmdLoadModelFile);
  modelFileField_ = field(m, 25, &DISDialog::onCmdLoadModelFileChange);
  // A file that was refused or could not be read is not shown as if loaded.
  m = matrix(models, 2);
  label(m, "Mapping File:\tWhat the last load of the model mapping file did");
  // Has no handler because the text comes from prefs_.modelFileStatus, which idle() copies here
  // after a load.
  modelFileStatusField_ = field(m, 45, nullptr);
  modelFileStatusField_->disable();

  // About.
  m = matrix(page("About", false), 1);
  label(m, kMaker);
  label(m, "KORVID " + Kelbrin::fullSWVersion());
  label(m, "KORVID Plug-in API Version: " + PIBase::versionString());
  label(m, "Using built-in DIS Parsing Library");
  label(m, "  ", 0);
  label(m, "Supported PDUs:");
  label(m, "  Entity State, Emission, Weapon Fire, and Detonation");
  label(m, "Command Line Options:", 0);
  // Without a plug-in object the name is empty and the option lines below carry the bare option,
  // such as "  -:autoStart".
  const std::string name = plugin_ ? plugin_->Name() : std::string();
  std::ostringstream line;
  for (const char* option : {":configFile <file.cfg>", ":modelFile <model.dis>", ":autoStart"})
  {
    // Empties the stream before each option; otherwise the second label would repeat the first
    // line's text in front of its own.
    line.str("");
    line << "  -" << name << option;
    label(m, line.str(), 0);
  }
  label(m, "  ", 0);
  helpButton_ = button(m, " Help ", &DISDialog::onCmdViewHelp);

  // Connect, Disconnect, Close.
  PIHorizontalMatrix* bottom = new PIHorizontalMatrix(mainFrame, 2, kFillX, 0, 0, 2, 2, 2, 2, 2, 2);
  PIHorizontalFrame* connection = new PIHorizontalFrame(bottom, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  connectButton_ = button(connection, "   Connect   \tConnect to an existing DIS feed\tConnect to an existing DIS feed",
                          &DISDialog::onCmdConnect);
  disconnectButton_ = button(connection, " Disconnect \tDisconnect from a DIS feed\tDisconnect from a DIS feed",
                             &DISDialog::onCmdCancel);
  PIHorizontalFrame* closing = new PIHorizontalFrame(bottom, kFillX, 0, 0, 2, 2, 2, 2, 2, 2);
  button(closing, " Close \tHides the plug-in\tHides the plug-in", &DISDialog::onCmdDismiss, kCloseButtonOptions);

  // The dialog owns the icon. setIcon() is given the bare pointer, so the object has to stay alive
  // until the destructor deletes it.
  icon_ = new PIIcon(nullptr);
  icon_->loadGIFByArray(DIS_32_gif, true);
  setIcon(icon_);

  // The list type is spelled out because the elements are pointers to different widget classes,
  // from which the compiler could not deduce a common type. This is the starting state only:
  // idle() later changes some of these widgets, such as the Config button, as connections come and
  // go.
  for (PIWindow* w : std::initializer_list<PIWindow*>{
           configButton_, verboseCheck_, modelsButton_, publisherTimeoutSpinner_, platformDataLimitSpinner_,
           exerciseFilterSpinner_, restampCheck_, appendCheck_, platformTimeoutSpinner_, emissionTimeoutSpinner_,
           weaponPersistenceSpinner_, threadTimerSpinner_, helpButton_, configField_, messageOverlayCheck_})
    w->enable();
}

// Releases the two objects the constructor made for the dialog's own use. prefs_ and plugin_ came
// from the caller and are left alone.
DISDialog::~DISDialog()
{
  delete icon_;
  icon_ = nullptr;
  delete timeFormats_;
  timeFormats_ = nullptr;
}

// The base class has to show the window first: idle() returns before it refreshes anything while
// shown() is false, so in the reverse order the page would open with old values.
void DISDialog::show()
{
  PIGUI::PIDialogBox::show();
  // The page shows the current preferences and counts at once, not only from the
  // host's next periodic callback.
  idle();
}

// Has two parts. The check for a scenario that is no longer live runs on each call, and the
// refresh runs only while the dialog is visible. Handlers that may change several preferences at
// once, such as loading or resetting, call this directly so the page follows at once. prefs_ is
// the master copy: a refused entry leaves it unchanged, and the old value is what the next refresh
// passes to the widget.
void DISDialog::idle()
{
  const bool connected = prefs_.engine != nullptr;
  // A live scenario this connection appends to has stopped playing live: disconnect,
  // whether the dialog shows or not.
  if (prefs_.appendScenario && connected && PIData::isScenarioInitialized())
  {
    if (PIData::clockGetMode() != kFreeWheel && PIData::clockGetMode() != kSimulation)
    {
      if (plugin_)
        plugin_->closeLocation();
    }
  }
  if (!shown())
    return;

  ipField_->updateValue(prefs_.ipAddress);
  portSpinner_->updateValue(static_cast<int>(prefs_.port));
  interfaceField_->updateValue(prefs_.networkInterface);
  ttlSpinner_->updateValue(static_cast<int>(prefs_.ttl));
  // The timeouts and the data limit are stored as doubles but shown in integer spinners. A
  // preference of 7.5 shows as 7, and idle() does not write the shortened value back to prefs_.
  publisherTimeoutSpinner_->updateValue(shownAsInt(prefs_.publisherTimeout));
  platformDataLimitSpinner_->updateValue(shownAsInt(prefs_.platformDataLimit));
  exerciseFilterSpinner_->updateValue(static_cast<int>(prefs_.exerciseIdFilter));
  verboseCheck_->updateValue(prefs_.debugOutput ? 1 : 0);
  messageOverlayCheck_->updateValue(prefs_.messageOverlay ? 1 : 0);
  classificationField_->updateValue(prefs_.classification);
  // The colour is an unsigned 32-bit value carried through an int. Values with the top bit set
  // become negative here, 0xFFFFFF00 being -256, and the cast in onCmdClassificationColorChange()
  // restores the same bits.
  classificationColorWell_->updateValue(static_cast<int>(prefs_.classificationColor));
  restampCheck_->updateValue(prefs_.useTimeOfArrival ? 1 : 0);
  appendCheck_->updateValue(prefs_.appendScenario ? 1 : 0);
  for (int row = 0; row < kModelRows; ++row)
    modelFields_[row]->updateValue(modelOf_(static_cast<ModelRow>(row)));
  configField_->updateValue(prefs_.configurationFile);
  modelFileField_->updateValue(prefs_.modelFile);
  modelFileStatusField_->updateValue(prefs_.modelFileStatus);
  ruleField_->updateValue(prefs_.ruleFile);
  platformTimeoutSpinner_->updateValue(shownAsInt(prefs_.platformTimeout));
  emissionTimeoutSpinner_->updateValue(shownAsInt(prefs_.emissionTimeout));
  // The cast picks the std::uint64_t overload. A 32-bit unsigned argument converts equally well to
  // double and to std::uint64_t, so the call would be ambiguous without it.
  weaponPersistenceSpinner_->updateValue(shownAsInt(static_cast<std::uint64_t>(prefs_.weaponPersistence)));
  threadTimerSpinner_->updateValue(shownAsInt(static_cast<std::uint64_t>(prefs_.threadTimer)));
  referenceYearField_->updateValue(static_cast<int>(prefs_.referenceYear));
  referenceLatitudeField_->updateValue(prefs_.referenceLatitude);
  referenceLongitudeField_->updateValue(prefs_.referenceLongitude);
  referenceAltitudeField_->updateValue(prefs_.referenceAltitude);

  // The offset is a number of seconds, shown as a date counted from the start of 1970: 86400
  // appears as midnight on 2 January 1970. onCmdOffsetTimeTextChange() parses against the same
  // year, and the two must agree or a value would change when shown and entered again.
  const korvCore::TimeStamp offset(1970, korvCore::Seconds(prefs_.offsetTime));
  offsetTimeField_->updateValue(korvCore::MonthDayTimeFormatter().toString(offset, 1970, 2));

  if (connected)
  {
    // The inputs a connection is opened with, the reference values and the buttons that replace
    // whole sets of preferences are off while connected. The exercise filter and the platform and
    // emission timeouts are not in this list; their handlers pass a new value to the running
    // engine, so they can be adjusted during a connection.
    for (PIGUI::PIWindow* w : std::initializer_list<PIGUI::PIWindow*>{
             referenceYearField_, referenceLatitudeField_, referenceLongitudeField_, referenceAltitudeField_,
             offsetTimeField_, ipField_, portSpinner_, ttlSpinner_, interfaceField_, connectButton_,
             resetOptsButton_, loadOptsButton_, configButton_})
      w->disable();
    disconnectButton_->enable();
    const DISPluginEngine& engine = *prefs_.engine;
    currentEntitiesField_->updateValue(shownAsInt(engine.discoveredPlatforms()));
    totalZombiesField_->updateValue(shownAsInt(engine.zombiePlatforms()));
    peakEntitiesField_->updateValue(shownAsInt(engine.peakPlatforms()));
    totalEntitiesField_->updateValue(shownAsInt(engine.totalPlatforms()));
    totalMessagesField_->updateValue(shownAsInt(engine.totalMessages()));
    totalEmissionsField_->updateValue(shownAsInt(engine.totalEmissions()));
    // What follows sets up the disconnected state. Without this return it would enable the
    // connection inputs again and overwrite the counts with 0.
    return;
  }
  // With restamping on, the offset is not open for editing. onCmdTimeOfArrivalCheck() applies the
  // same rule the moment the box is clicked.
  offsetTimeField_->setEnabled(!prefs_.useTimeOfArrival);
  for (PIGUI::PIWindow* w : std::initializer_list<PIGUI::PIWindow*>{ipField_, portSpinner_, interfaceField_,
                                                                     ttlSpinner_, connectButton_})
    w->enable();
  disconnectButton_->disable();
  // The counts live in the engine, so without one there is nothing to read. The totals of the last
  // connection therefore go back to 0 on the page after a disconnect.
  for (PIGUI::PITextField* f : {currentEntitiesField_, totalZombiesField_, peakEntitiesField_, totalEntitiesField_,
                                totalMessagesField_, totalEmissionsField_})
    f->updateValue(0);
  resetOptsButton_->enable();
  loadOptsButton_->enable();
  configButton_->enable();
  // In append mode the classification and reference values cannot be edited.
  // onCmdAppendScenarioCheck() holds the same list of widgets, so a change to one list belongs in
  // the other too.
  for (PIGUI::PIWindow* w : std::initializer_list<PIGUI::PIWindow*>{
           classificationField_, classificationColorWell_, referenceYearField_, referenceLatitudeField_,
           referenceLongitudeField_, referenceAltitudeField_})
    w->setEnabled(!prefs_.appendScenario);
  for (PIGUI::PITextField* f : modelFields_)
    f->enable();
  // Undoes the disabling done by onCmdConnect(). If an attempt to connect leaves no engine behind,
  // this is what makes the two boxes usable again.
  restampCheck_->enable();
  appendCheck_->enable();
}

// Opens the connection from the stored preferences, not from the text in the fields, so an address
// that was refused on entry is not used. The remaining widgets change on the next idle(), once
// prefs_.engine is set.
int DISDialog::onCmdConnect(PIObject*, void*)
{
  if (plugin_)
  {
    // A local copy, so the string handed over does not change if prefs_.ipAddress is altered while
    // openLocation() runs.
    const std::string address = prefs_.ipAddress;
    plugin_->openLocation(address, static_cast<int>(prefs_.port), static_cast<PIData::PINetworkProtocol_t>(0));
  }
  // These two are switched off here because the connected branch of idle() does not touch them.
  restampCheck_->disable();
  appendCheck_->disable();
  return 1;
}

// Asks the plug-in to close the connection and frees the two boxes at once. The Connect and
// Disconnect buttons swap state in the next idle() that finds no engine.
int DISDialog::onCmdCancel(PIObject*, void*)
{
  if (plugin_)
    plugin_->closeLocation();
  restampCheck_->enable();
  appendCheck_->enable();
  return 1;
}

// Only hides the window. An open connection stays open, and idle() goes on checking the scenario's
// clock mode while the dialog is hidden.
int DISDialog::onCmdDismiss(PIObject*, void*)
{
  hide();
  return 1;
}

int DISDialog::onCmdListSelection(PIObject*, void* data)
{
  // The row number itself travels in the pointer argument; there is no object behind it, so it is
  // converted and never dereferenced.
  const int row = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
  // Row 0 can be reported while the list has nothing selected, which shows as -1. Selecting row 0
  // again keeps the highlighted category in agreement with the page switched to below.
  if (row == 0 && list_->getSelectedItem(0) == -1)
  {
    list_->deselectAll();
    list_->setSelectedItem(0);
  }
  switcher_->setCurrent(row);
  // The page chosen shows the current values (the statistics their current counts).
  idle();
  return 1;
}

// No widget needs to be read first, because the handlers have already stored accepted edits in
// prefs_.
int DISDialog::onCmdSaveOpts(PIObject*, void*)
{
  prefs_.saveToRegistry();
  return 1;
}

// Loading can replace many preferences at once, so the widgets are refreshed straight away. The
// same holds for onCmdResetOpts(), and idle() disables both buttons while connected.
int DISDialog::onCmdLoadOpts(PIObject*, void*)
{
  prefs_.loadFromRegistry();
  idle();
  return 1;
}

int DISDialog::onCmdResetOpts(PIObject*, void*)
{
  prefs_.resetPrefs();
  idle();
  return 1;
}

int DISDialog::onCmdViewHelp(PIObject*, void*)
{
  // Starts as the error for a missing variable and is replaced by the result of the launch, where
  // an empty string means success. With KORVID_DIR set to /opt/kit, the document opened is
  // /opt/kit/doc/DIS/KORVID_DIS_Plugin.pdf.
  std::string message = "Environment variable KORVID_DIR is not defined, unable to find KORVID_DIS_Plugin.pdf";
  if (const char* dir = std::getenv("KORVID_DIR"))
    message = UTILS::LaunchUrl::launchUrl("file://" + std::string(dir) + "/doc/DIS/KORVID_DIS_Plugin.pdf");
  if (!message.empty())
    std::cerr << "Error Loading Documentation: " << message << std::endl;
  return 1;
}

// Stores only a valid IPv4 address. Other text brings up a message box and leaves the previous
// address in place. The new address is used by the next onCmdConnect().
int DISDialog::onCmdIPTextChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    const std::string text = w->getValueText();
    if (NET::UTILS::IPv4Utils::isValidAddress(text))
      prefs_.ipAddress = text;
    else
      PICommon::debugMsgBox("Error", "Invalid IP address", nullptr);
  }
  return 1;
}

// The cast to 16 bits relies on the spinner's range, whose top value 65535 is the largest that
// fits; 65536 would wrap to 0.
int DISDialog::onCmdPortTextChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.port = static_cast<std::uint16_t>(w->getValueInt());
  return 1;
}

// Takes the text as it is, with no address check, because an empty value is allowed and stands for
// all interfaces.
int DISDialog::onCmdIFaceTextChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.networkInterface = w->getValueText();
  return 1;
}

int DISDialog::onCmdTTLChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.ttl = static_cast<std::uint16_t>(w->getValueInt());
  return 1;
}

// Stores the value for the next connection and also hands it to the engine if one is running. The
// platform timeout, emission timeout and debug handlers work the same way.
int DISDialog::onCmdDisExerciseIdChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.exerciseIdFilter = w->getValueInt();
    if (prefs_.engine)
      prefs_.engine->setExerciseIdFilter(prefs_.exerciseIdFilter);
  }
  return 1;
}

// Only the preference changes here; unlike the exercise filter, nothing is passed to a running
// engine. The publisher timeout and weapon persistence are handled alike.
int DISDialog::onCmdPlatDataLimitChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.platformDataLimit = static_cast<double>(w->getValueInt());
  return 1;
}

int DISDialog::onCmdPublisherTimeoutChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.publisherTimeout = static_cast<double>(w->getValueInt());
  return 1;
}

int DISDialog::onCmdPlatformTimeoutChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.platformTimeout = static_cast<double>(w->getValueInt());
    if (prefs_.engine)
      prefs_.engine->setPlatformTimeout(prefs_.platformTimeout);
  }
  return 1;
}

int DISDialog::onCmdEmissionTimeoutChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.emissionTimeout = static_cast<double>(w->getValueInt());
    if (prefs_.engine)
      prefs_.engine->setEmissionTimeout(prefs_.emissionTimeout);
  }
  return 1;
}

// The spinner's lower limit of 5 keeps the conversion to unsigned harmless; a negative number
// would become a very large one, -1 turning into 4294967295.
int DISDialog::onCmdWeaponPersistenceChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.weaponPersistence = static_cast<std::uint32_t>(w->getValueInt());
  return 1;
}

int DISDialog::onCmdThreadTimerChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    const int rate = w->getValueInt();
    // A negative rate is raised to 0 before the unsigned cast, so that -1 reaches
    // limitThreadTimer() as 0 and not as 4294967295.
    prefs_.threadTimer = limitThreadTimer(rate < 0 ? 0u : static_cast<std::uint32_t>(rate));
  }
  return 1;
}

int DISDialog::onCmdOffsetTimeTextChange(PIObject* sender, void*)
{
  PIGUI::PIWindow* w = windowOf(sender);
  if (!w)
    return 1;
  const std::string text = w->getValueText();
  korvCore::TimeStamp stamp;
  // A return of 0 means the text was parsed. On failure the stored offset is kept and the text is
  // reported on the error stream.
  if (timeFormats_->fromString(text, stamp, 1970) == 0)
    prefs_.offsetTime = stamp.secondsSinceRefYear(1970).convert_();
  else
    std::cerr << "Unable to parse the DIS offset time string: " << text << std::endl;
  return 1;
}

int DISDialog::onCmdTimeOfArrivalCheck(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.useTimeOfArrival = w->getValueInt() != 0;
    offsetTimeField_->setEnabled(!prefs_.useTimeOfArrival);
  }
  return 1;
}

int DISDialog::onCmdMessageOverlayCheck(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.messageOverlay = w->getValueInt() != 0;
  return 1;
}

int DISDialog::onCmdDebugOutputCheck(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.debugOutput = w->getValueInt() != 0;
    if (prefs_.engine)
      prefs_.engine->setDebugFlag(prefs_.debugOutput);
  }
  return 1;
}

// Applies the enable rule at once, so the user does not have to wait for the next idle() to see
// which fields append mode locks.
int DISDialog::onCmdAppendScenarioCheck(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.appendScenario = w->getValueInt() != 0;
    for (PIGUI::PIWindow* f : std::initializer_list<PIGUI::PIWindow*>{
             classificationField_, classificationColorWell_, referenceYearField_, referenceLatitudeField_,
             referenceLongitudeField_, referenceAltitudeField_})
      f->setEnabled(!prefs_.appendScenario);
  }
  return 1;
}

// With an engine running the new text goes straight to the host's scenario data; otherwise it is
// only stored. The colour handler below follows the same rule.
int DISDialog::onCmdClassificationChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.classification = w->getValueText();
    if (prefs_.engine)
      PIData::setClassification(prefs_.classification);
  }
  return 1;
}

int DISDialog::onCmdClassificationColorChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    prefs_.classificationColor = static_cast<std::uint32_t>(w->getValueInt());
    if (prefs_.engine)
      PIData::setClassificationColor(prefs_.classificationColor);
  }
  return 1;
}

int DISDialog::onCmdReferenceYearChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.referenceYear = w->getValueInt();
  return 1;
}

// Stored in degrees, as the label on the page says, without conversion; the longitude handler does
// the same, and the altitude is kept in metres.
int DISDialog::onCmdReferenceLatitudeChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.referenceLatitude = w->getValueDouble();
  return 1;
}

int DISDialog::onCmdReferenceLongitudeChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.referenceLongitude = w->getValueDouble();
  return 1;
}

int DISDialog::onCmdReferenceAltitudeChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.referenceAltitude = w->getValueDouble();
  return 1;
}

// A path that cannot be read, as after a cancelled dialog, skips the load. The refresh runs either
// way, which also puts the stored file name back in the field.
int DISDialog::onCmdLoadConfigFile(PIObject*, void*)
{
  const std::string path =
      chooseFile("Open Configuration File", "LastDISConfigDir", "DIS Configuration File (*.cfg)\nAll Files (*)");
  if (isReadableFile(path))
    prefs_.loadConfigFile(path);
  idle();
  return 1;
}

// Hands the typed text on without the isReadableFile() test the button uses, so it is left to
// loadConfigFile() to deal with a path that does not exist.
int DISDialog::onCmdLoadConfigFileChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.loadConfigFile(w->getValueText());
  idle();
  return 1;
}

// Only records the path; the dialog does not open the rule file itself. An unreadable path leaves
// the earlier one in place.
int DISDialog::onCmdSetRuleFile(PIObject*, void*)
{
  const std::string path = chooseFile("Open Rule File", "LastRuleConfigDir", korvCore::KORVID_RULE_FILE_PATTERNS);
  if (isReadableFile(path))
  {
    prefs_.ruleFile = path;
    idle();
  }
  return 1;
}

// Empty text is stored too, so clearing the field removes the rule file. The model fields differ:
// typedModel_() ignores empty text.
int DISDialog::onCmdSetRuleFileChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.ruleFile = w->getValueText();
  idle();
  return 1;
}

// After the load, idle() shows both the file name and the status text kept in prefs_, so the
// outcome is visible on the Models page at once.
int DISDialog::onCmdLoadModelFile(PIObject*, void*)
{
  const std::string path = chooseFile("Open DIS Model Mapping File", "LastDISModelConfigDir",
                                      "DIS Model Mapping File (*.dis)\nAll Files (*)");
  if (isReadableFile(path))
    prefs_.loadModels(path);
  idle();
  return 1;
}

int DISDialog::onCmdLoadModelFileChange(PIObject* sender, void*)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
    prefs_.loadModels(w->getValueText());
  idle();
  return 1;
}

// Returns a reference into prefs_, so one mapping serves idle() for reading and chooseModel_() and
// typedModel_() for writing. The default branch covers kUnknownModel; a new row without its own
// case would silently share that preference.
std::string& DISDialog::modelOf_(ModelRow row)
{
  switch (row)
  {
  case kGroundModel: return prefs_.defaultGroundModel;
  case kAirModel: return prefs_.defaultAirModel;
  case kSurfaceModel: return prefs_.defaultSurfaceModel;
  case kSubsurfaceModel: return prefs_.defaultSubsurfaceModel;
  case kSpaceModel: return prefs_.defaultSpaceModel;
  case kDetonationModel: return prefs_.defaultDetonationModel;
  default: return prefs_.defaultModel;
  }
}

// Shared body of the seven button handlers. An empty or unreadable path keeps the current model,
// and the refresh shows whichever path is stored afterwards.
int DISDialog::chooseModel_(ModelRow row)
{
  const std::string path =
      chooseFile(kModelRowTexts[row].caption, "LastModelConfigDir", korvCore::KORVID_MODEL_FILE_PATTERNS);
  if (!path.empty() && isReadableFile(path))
    modelOf_(row) = path;
  idle();
  return 1;
}

// Shared body of the seven text handlers. Empty text is ignored, so clearing a field does not
// clear the model, and the next idle() supplies the stored path again. Other text is stored
// without testing that the file exists.
int DISDialog::typedModel_(ModelRow row, PIObject* sender)
{
  if (PIGUI::PIWindow* w = windowOf(sender))
  {
    const std::string text = w->getValueText();
    if (!text.empty())
      modelOf_(row) = text;
  }
  return 1;
}

// The callback signature carries no row, so each button needs a method of its own that supplies
// it. Adding a row means extending ModelRow, kModelRowTexts and modelOf_(), and writing one
// handler of this kind and one of the typed kind below.
int DISDialog::onCmdLoadDefault3DModel(PIObject*, void*) { return chooseModel_(kUnknownModel); }
int DISDialog::onCmdLoadDefaultGround3DModel(PIObject*, void*) { return chooseModel_(kGroundModel); }
int DISDialog::onCmdLoadDefaultAir3DModel(PIObject*, void*) { return chooseModel_(kAirModel); }
int DISDialog::onCmdLoadDefaultSurface3DModel(PIObject*, void*) { return chooseModel_(kSurfaceModel); }
int DISDialog::onCmdLoadDefaultSubsurface3DModel(PIObject*, void*) { return chooseModel_(kSubsurfaceModel); }
int DISDialog::onCmdLoadDefaultSpace3DModel(PIObject*, void*) { return chooseModel_(kSpaceModel); }
int DISDialog::onCmdLoadDefaultDetonationModel(PIObject*, void*) { return chooseModel_(kDetonationModel); }
// The typed handlers pass the sender along because the new text is read from the widget that
// reported the change, not from modelFields_.
int DISDialog::onCmdLoadDefault3DModelChange(PIObject* sender, void*) { return typedModel_(kUnknownModel, sender); }
int DISDialog::onCmdLoadDefaultGround3DModelChange(PIObject* sender, void*)
{
  return typedModel_(kGroundModel, sender);
}
int DISDialog::onCmdLoadDefaultAir3DModelChange(PIObject* sender, void*) { return typedModel_(kAirModel, sender); }
int DISDialog::onCmdLoadDefaultSurface3DModelChange(PIObject* sender, void*)
{
  return typedModel_(kSurfaceModel, sender);
}
int DISDialog::onCmdLoadDefaultSubsurface3DModelChange(PIObject* sender, void*)
{
  return typedModel_(kSubsurfaceModel, sender);
}
int DISDialog::onCmdLoadDefaultSpace3DModelChange(PIObject* sender, void*) { return typedModel_(kSpaceModel, sender); }
int DISDialog::onCmdLoadDefaultDetonationModelChange(PIObject* sender, void*)
{
  return typedModel_(kDetonationModel, sender);
}
}
