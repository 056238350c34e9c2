// The settings of plots and plot pairs, set and read in batches. Every setting
// takes one kind of value; the two kind tables below say which, and so which value
// field an option must carry and which typed host call reads or writes it. One
// setter and one getter serve both targets: a target is its kind table, its typed
// host calls and its texts.

#include <array>
#include <string>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixPairs.h"

namespace RemoteApiLibrary {

namespace {
using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;
namespace W = RemoteApi::PITavlix;  // the wire's setting numbers

// Short names for the five kinds, so that a table row reads as setting and kind. They are
// constexpr because the kind tables built from them are evaluated at compile time.
constexpr SettingType TEXT = SettingType::TEXT;
constexpr SettingType BOOLEAN = SettingType::BOOLEAN;
constexpr SettingType COLOR = SettingType::COLOR;
constexpr SettingType REAL = SettingType::REAL;
constexpr SettingType INTEGER = SettingType::INTEGER;

// Plot settings by their wire number, which the host takes unchanged. The time
// axis and scroll-time settings have no kind and are refused as unknown.
constexpr SettingKind PLOT_KIND_ROWS[] = {
    {W::PLOTSET_NAME, TEXT},
    {W::PLOTSET_TABNAME, TEXT},
    {W::PLOTSET_TITLE_LABEL, TEXT},
    {W::PLOTSET_TITLE_FONT, TEXT},
    {W::PLOTSET_X_LABEL, TEXT},
    {W::PLOTSET_X_FONT, TEXT},
    {W::PLOTSET_Y_LABEL, TEXT},
    {W::PLOTSET_Y_FONT, TEXT},
    {W::PLOTSET_XDATA_FONT, TEXT},
    {W::PLOTSET_YDATA_FONT, TEXT},
    {W::PLOTSET_STATICGRID_FONT, TEXT},
    {W::PLOTSET_EVENT_FONT, TEXT},
    {W::PLOTSET_CODEBEHIND, TEXT},
    {W::PLOTSET_MULTIPLE_TABNAMES, TEXT},

    {W::PLOTSET_SHOWN, BOOLEAN},
    {W::PLOTSET_USEPERCENT, BOOLEAN},
    {W::PLOTSET_ADJUSTONTALO, BOOLEAN},
    {W::PLOTSET_MODULATE_X, BOOLEAN},
    {W::PLOTSET_MODULATE_Y, BOOLEAN},
    {W::PLOTSET_TITLE_SHOWN, BOOLEAN},
    {W::PLOTSET_X_SHOWN, BOOLEAN},
    {W::PLOTSET_Y_SHOWN, BOOLEAN},
    {W::PLOTSET_XDATA_SHOWN, BOOLEAN},
    {W::PLOTSET_YDATA_SHOWN, BOOLEAN},
    {W::PLOTSET_ADDUNITS_X, BOOLEAN},
    {W::PLOTSET_ADDUNITS_Y, BOOLEAN},
    {W::PLOTSET_TIMELINE_SHOWN, BOOLEAN},
    {W::PLOTSET_DRAWGATES, BOOLEAN},
    {W::PLOTSET_AUTOFIT_X, BOOLEAN},
    {W::PLOTSET_AUTOFIT_Y, BOOLEAN},
    {W::PLOTSET_COLORBYSLICE, BOOLEAN},
    {W::PLOTSET_STATICGRID_SHOWN, BOOLEAN},
    {W::PLOTSET_EVENT_SHOWN, BOOLEAN},
    {W::PLOTSET_SCROLL_X_ENABLE, BOOLEAN},
    {W::PLOTSET_SCROLL_Y_ENABLE, BOOLEAN},
    {W::PLOTSET_AUTO_ONETOONE, BOOLEAN},
    {W::PLOTSET_CYCLICALX_ENABLE, BOOLEAN},
    {W::PLOTSET_CYCLICALY_ENABLE, BOOLEAN},
    {W::PLOTSET_DRAWCOLUMNGRIDS, BOOLEAN},
    {W::PLOTSET_DRAWROWGRIDS, BOOLEAN},
    {W::PLOTSET_SNAPTOPLOT, BOOLEAN},
    {W::PLOTSET_SINGLELINE, BOOLEAN},
    {W::PLOTSET_SHOWTOOLTIP, BOOLEAN},
    {W::PLOTSET_SHOWSELECTEDBANDS, BOOLEAN},
    {W::PLOTSET_ALLTABS, BOOLEAN},

    {W::PLOTSET_BGCOLOR, COLOR},
    {W::PLOTSET_OUTLINECOLOR, COLOR},
    {W::PLOTSET_AXISCOLOR, COLOR},
    {W::PLOTSET_GRIDCOLOR, COLOR},
    {W::PLOTSET_GRIDFILLCOLOR, COLOR},
    {W::PLOTSET_TITLE_COLOR, COLOR},
    {W::PLOTSET_X_COLOR, COLOR},
    {W::PLOTSET_Y_COLOR, COLOR},
    {W::PLOTSET_XDATA_COLOR, COLOR},
    {W::PLOTSET_YDATA_COLOR, COLOR},
    {W::PLOTSET_TIMELINE_COLOR, COLOR},
    {W::PLOTSET_GATETEXT_COLOR, COLOR},
    {W::PLOTSET_STATICGRID_COLOR, COLOR},
    {W::PLOTSET_EVENT_COLOR, COLOR},
    {W::PLOTSET_EVENT_BGCOLOR, COLOR},
    {W::PLOTSET_INVALID_COLOR, COLOR},
    {W::PLOTSET_NODATA_COLOR, COLOR},
    {W::PLOTSET_SELECTEDBANDSCOLOR, COLOR},
    {W::PLOTSET_SUBPLOT_AXISCOLOR, COLOR},
    {W::PLOTSET_SUBPLOT_LINECOLOR, COLOR},
    {W::PLOTSET_SUBPLOT_BGCOLOR, COLOR},

    {W::PLOTSET_X, REAL},
    {W::PLOTSET_Y, REAL},
    {W::PLOTSET_WIDTH, REAL},
    {W::PLOTSET_HEIGHT, REAL},
    {W::PLOTSET_DATAMIN_X, REAL},
    {W::PLOTSET_DATAMAX_X, REAL},
    {W::PLOTSET_DATAMIN_Y, REAL},
    {W::PLOTSET_DATAMAX_Y, REAL},
    {W::PLOTSET_AXISWIDTH, REAL},
    {W::PLOTSET_GRIDWIDTH, REAL},
    {W::PLOTSET_MODULATE_MINX, REAL},
    {W::PLOTSET_MODULATE_MAXX, REAL},
    {W::PLOTSET_MODULATE_MINY, REAL},
    {W::PLOTSET_MODULATE_MAXY, REAL},
    {W::PLOTSET_GATETEXT_HEIGHT, REAL},
    {W::PLOTSET_TRACKSTATUS_T0REF, REAL},
    {W::PLOTSET_TRACKSTATUS_MAXTIMELATE, REAL},
    {W::PLOTSET_SCROLL_X_LEAD, REAL},
    {W::PLOTSET_SCROLL_X_FOLLOW, REAL},
    {W::PLOTSET_SCROLL_Y_LEAD, REAL},
    {W::PLOTSET_SCROLL_Y_FOLLOW, REAL},
    {W::PLOTSET_CYCLICALX_MIN, REAL},
    {W::PLOTSET_CYCLICALX_MAX, REAL},
    {W::PLOTSET_CYCLICALY_MIN, REAL},
    {W::PLOTSET_CYCLICALY_MAX, REAL},
    {W::PLOTSET_PADBETWEEN, REAL},
    {W::PLOTSET_SUBPLOT_LINEWIDTH, REAL},
    {W::PLOTSET_SUBPLOT_GRIDWIDTH, REAL},

    {W::PLOTSET_UNITS_X, INTEGER},
    {W::PLOTSET_UNITS_Y, INTEGER},
    {W::PLOTSET_NUMGRIDS_X, INTEGER},
    {W::PLOTSET_NUMGRIDS_Y, INTEGER},
    {W::PLOTSET_PRECISION_X, INTEGER},
    {W::PLOTSET_PRECISION_Y, INTEGER},
    {W::PLOTSET_TIMELINE_STYLE, INTEGER},
    {W::PLOTSET_TIMELINE_PCT, INTEGER},
    {W::PLOTSET_STATICGRID_STYLE, INTEGER},
    {W::PLOTSET_STATICGRID_DENSITY, INTEGER},
    {W::PLOTSET_RTI_TIMEMODE, INTEGER},
    {W::PLOTSET_RTI_LABELDENSITY, INTEGER},
    {W::PLOTSET_PLOTTHEME, INTEGER},
    {W::PLOTSET_NUMERICBASE_X, INTEGER},
    {W::PLOTSET_NUMERICBASE_Y, INTEGER},
    {W::PLOTSET_TRACKSTATUS_BARHEIGHT, INTEGER},
    {W::PLOTSET_BARTEXTURE, INTEGER},
    {W::PLOTSET_LIGHTSHAPE, INTEGER},
    {W::PLOTSET_HALIGN, INTEGER},
    {W::PLOTSET_VALIGN, INTEGER},
    {W::PLOTSET_PADLEFT, INTEGER},
    {W::PLOTSET_PADRIGHT, INTEGER},
    {W::PLOTSET_STATICGRID_XUNITS, INTEGER},
    {W::PLOTSET_STATICGRID_YUNITS, INTEGER},
    {W::PLOTSET_PLOTASSOCIATION, INTEGER},
    {W::PLOTSET_SLIDERMODE, INTEGER},
    {W::PLOTSET_SLIDERORIENTATION, INTEGER},
    {W::PLOTSET_FRAMESTYLE, INTEGER},
};

// Plot-pair settings by their wire number. The vertical icon flip has no kind:
// its wire number is not the host's, so it is refused as unknown.
constexpr SettingKind PAIR_KIND_ROWS[] = {
    {W::PAIRSET_ICON_NAME, TEXT},
    {W::PAIRSET_TEXT_FONT, TEXT},
    {W::PAIRSET_TEXT_CUSTOMTEXT, TEXT},
    {W::PAIRSET_TEXT_BARPLOTTEXT, TEXT},

    {W::PAIRSET_POINTMODE, BOOLEAN},
    {W::PAIRSET_STIPPLE_FLAG, BOOLEAN},
    {W::PAIRSET_SHOWN, BOOLEAN},
    {W::PAIRSET_SCROLLONX, BOOLEAN},
    {W::PAIRSET_SCROLLONY, BOOLEAN},
    {W::PAIRSET_ICON_SHOWN, BOOLEAN},
    {W::PAIRSET_ICON_FLIPHORZ, BOOLEAN},
    {W::PAIRSET_TEXT_SHOWN, BOOLEAN},
    {W::PAIRSET_TEXT_OBJECTS, BOOLEAN},
    {W::PAIRSET_TEXT_COLNAMES, BOOLEAN},
    {W::PAIRSET_TEXT_DATA, BOOLEAN},
    {W::PAIRSET_TEXT_UNITS, BOOLEAN},
    {W::PAIRSET_TEXT_UNITABBREV, BOOLEAN},
    {W::PAIRSET_TEXT_XYPREFIX, BOOLEAN},
    {W::PAIRSET_TEXT_USECUSTOM, BOOLEAN},
    {W::PAIRSET_EXTRAPOLATE, BOOLEAN},

    {W::PAIRSET_LINECOLOR, COLOR},
    {W::PAIRSET_TEXT_COLOR, COLOR},
    {W::PAIRSET_TEXT_BGCOLOR, COLOR},
    {W::PAIRSET_ICON_OVERRIDECOLOR, COLOR},
    {W::PAIRSET_TEXT_ALTCOLOR, COLOR},

    {W::PAIRSET_LINEWIDTH, REAL},
    {W::PAIRSET_SECONDSLIMIT, REAL},
    {W::PAIRSET_EXTRAPOLATETIME, REAL},

    {W::PAIRSET_DISPLAYUNITX, INTEGER},
    {W::PAIRSET_DISPLAYUNITY, INTEGER},
    {W::PAIRSET_DISPLAYPRECX, INTEGER},
    {W::PAIRSET_DISPLAYPRECY, INTEGER},
    {W::PAIRSET_STIPPLE_PATTERN, INTEGER},
    {W::PAIRSET_STIPPLE_FACTOR, INTEGER},
    {W::PAIRSET_ICON_ROTATION, INTEGER},
    {W::PAIRSET_ICON_WIDTH, INTEGER},
    {W::PAIRSET_ICON_HEIGHT, INTEGER},
    {W::PAIRSET_POINTSLIMIT, INTEGER},
    {W::PAIRSET_TEXT_SIDE, INTEGER},
    {W::PAIRSET_TEXT_LIMITNAME, INTEGER},
    {W::PAIRSET_DRAWORDER, INTEGER},
};

// A row index per wire number (-1: no row), so that a lookup is one load.
template <std::size_t Span, std::size_t N>
constexpr std::array<short, Span> indexOf(const SettingKind (&rows)[N])
{
  // The braces give each element a value at once, which a constexpr function needs before C++20.
  // The zeros can't stay, since 0 is a real row number: without the fill by -1, a setting that has
  // no row would be taken for the first row of the table.
  std::array<short, Span> index{};
  for (short& i : index)
    i = -1;
  // Turns the table round, from row to setting into setting to row: PLOTSET_TABNAME stands in row
  // 1 of the plot table, so its slot gets 1. Rows may stand in any order. If a setting were listed
  // twice, the later row would win without a message. A wire number outside Span would index past
  // the array, which a constant evaluation rejects, so such a row stops the build.
  for (std::size_t row = 0; row < N; ++row)
    index[static_cast<std::size_t>(rows[row].setting)] = static_cast<short>(row);
  return index;
}

// The generated _MAX constant is the largest number the schema declares for the enum, so one more
// slot is needed to make that number itself a valid index. A span grows with the schema, and a
// newly declared setting stays at -1, refused as unknown, until it gets a row.
constexpr std::size_t PLOT_SPAN = W::PlotSetting_MAX + 1;
constexpr std::size_t PAIR_SPAN = W::PlotPairSetting_MAX + 1;
// Being constexpr, both indexes are computed during the build: they don't depend on the order of
// static initialization and are not written at run time.
constexpr std::array<short, PLOT_SPAN> PLOT_INDEX = indexOf<PLOT_SPAN>(PLOT_KIND_ROWS);
constexpr std::array<short, PAIR_SPAN> PAIR_INDEX = indexOf<PAIR_SPAN>(PAIR_KIND_ROWS);

// The typed host calls of one target (a plot by its int, a pair by its handle).
template <class Handle, class Setting>
struct TypedCalls {
  // The setters return nothing, so applyOptions learns of no failure from the host through them;
  // the errors it reports come from its own checks before the call. The five setters differ in
  // their last parameter and the five getters in their result, so a function of the wrong kind
  // doesn't fit a member's type.
  void (*setText)(Handle, Setting, const std::string&);
  void (*setBool)(Handle, Setting, bool);
  void (*setColor)(Handle, Setting, unsigned int);
  void (*setReal)(Handle, Setting, double);
  void (*setInt)(Handle, Setting, int);
  // Text is returned by value, so the string belongs to the caller and can go straight into the
  // reply.
  std::string (*getText)(Handle, Setting);
  bool (*getBool)(Handle, Setting);
  unsigned int (*getColor)(Handle, Setting);
  double (*getReal)(Handle, Setting);
  int (*getInt)(Handle, Setting);
};

// Filled by position, so the order must follow the members of TypedCalls: five setters, then five
// getters, each as text, boolean, color, real, integer. The host functions without a type suffix,
// setPlotOption and getPlotOption, are the ones for double. The template arguments given here also
// decide the handle and setting types with which applyOptions and readOptions are instantiated.
constexpr TypedCalls<int, PITavlix::PIPlotSetting_t> PLOT_CALLS = {
    PITavlix::setPlotOptionString, PITavlix::setPlotOptionBool, PITavlix::setPlotOptionColor,
    PITavlix::setPlotOption,       PITavlix::setPlotOptionInt,  PITavlix::getPlotOptionString,
    PITavlix::getPlotOptionBool,   PITavlix::getPlotOptionColor, PITavlix::getPlotOption,
    PITavlix::getPlotOptionInt};

// Same order as PLOT_CALLS, but the target is the pair's untyped handle and the settings are of
// the host's pair enum. The two tables therefore have different types, and passing the plot calls
// with a pair handle does not compile.
constexpr TypedCalls<void*, PITavlix::PIPlotPairSetting_t> PAIR_CALLS = {
    PITavlix::setPairOptionString, PITavlix::setPairOptionBool, PITavlix::setPairOptionColor,
    PITavlix::setPairOption,       PITavlix::setPairOptionInt,  PITavlix::getPairOptionString,
    PITavlix::getPairOptionBool,   PITavlix::getPairOptionColor, PITavlix::getPairOption,
    PITavlix::getPairOptionInt};

// Each "at" text is followed by the position of the failing element, from 0.
struct SettingTexts {
  // The first two texts serve applyOptions, the third readOptions. Reading has no mismatch text
  // because a read request carries bare setting numbers, with no value that could be of the wrong
  // kind.
  const char* unknownToSet;
  const char* mismatch;
  const char* unknownToGet;
};

// Each text ends in a space because failAt appends the digits directly: a mismatch in the third
// option ends in "argument mismatch with option 2".
constexpr SettingTexts PLOT_TEXTS = {"Failed to complete SetPlotOption; unknown option specified at ",
                                     "Failed to complete SetPlotOption; argument mismatch with option ",
                                     "Failed to complete GetPlotOption; unknown option specified at "};
constexpr SettingTexts PAIR_TEXTS = {"Failed to complete SetPairOption; unknown option specified at ",
                                     "Failed to complete SetPairOption; argument mismatch with option ",
                                     "Failed to complete GetPairOption; unknown option specified at "};

// Returns void so that a caller can report and leave its loop in one statement, "return
// failAt(...)". The position comes from a loop counter that starts at 0 and is never negative, so
// the cast to unsigned keeps its value.
void failAt(Call& call, const char* text, int position)
{
  call.fail(RemoteApi::RETURN_COMMAND_FAILED, text + convertToString(static_cast<unsigned>(position)));
}

// Works through the options in order and stops at the first whose setting has no
// kind or which lacks the value field of its kind (other value fields are not
// read); the options before it stay applied.
template <class Handle, class Setting, class Options>
void applyOptions(Call& call, Handle target, const Options& options, const SettingKinds& kinds,
                  const TypedCalls<Handle, Setting>& host, const SettingTexts& texts)
{
  // There is no rollback and no check ahead of the loop. With three options of which the second
  // lacks its value, the first has already reached the host, the failure names position 1 and the
  // third is not looked at. An empty list makes no host call and reports no failure.
  for (int i = 0; i < options.size(); ++i) {
    const auto& option = options.Get(i);
    const SettingKind* kind = kinds.find(option.opt());
    // The lookup comes before the cast below, so a number without a row is never handed to the
    // host as a setting.
    if (kind == nullptr)
      return failAt(call, texts.unknownToSet, i);
    // A plain cast is enough because the wire and the host use the same number for a setting with
    // a row. A setting whose numbers differ must not be given a row, or the host would change some
    // other setting.
    const Setting setting = static_cast<Setting>(option.opt());
    // Presence is tested, not the value, so a value equal to the default still counts: an explicit
    // false for a BOOLEAN setting is applied, while an option without valueBool is a mismatch. A
    // new SettingType needs a case here and in readOptions, and a pair of calls in TypedCalls.
    switch (kind->type) {
    case SettingType::TEXT:
      if (!option.has_valuestring())
        return failAt(call, texts.mismatch, i);
      host.setText(target, setting, option.valuestring());
      break;
    case SettingType::BOOLEAN:
      if (!option.has_valuebool())
        return failAt(call, texts.mismatch, i);
      host.setBool(target, setting, option.valuebool());
      break;
    case SettingType::COLOR:
      if (!option.has_valuecolor())
        return failAt(call, texts.mismatch, i);
      host.setColor(target, setting, option.valuecolor());
      break;
    case SettingType::REAL:
      // No conversion between number fields: PLOTSET_WIDTH sent with only an integer value is a
      // mismatch, even though the integer would fit a double.
      if (!option.has_valuedouble())
        return failAt(call, texts.mismatch, i);
      host.setReal(target, setting, option.valuedouble());
      break;
    case SettingType::INTEGER:
      if (!option.has_valueint())
        return failAt(call, texts.mismatch, i);
      host.setInt(target, setting, option.valueint());
      break;
    }
  }
}

// Answers each requested setting with the value field of its kind, in order, and
// stops at the first setting without a kind; the answers before it stay in the
// reply beside the failure. The reply part is present even for no setting.
template <class Handle, class Setting, class Option>
void readOptions(Call& call, Handle target, const google::protobuf::RepeatedField<int>& settings,
                 const SettingKinds& kinds, const TypedCalls<Handle, Setting>& host, const SettingTexts& texts,
                 Option* (PR::*add)())
{
  PR& reply = call.reply<PR>();
  // Protobuf stores a repeated enum field as ints, hence the RepeatedField of int in the
  // signature. A setting requested twice is read from the host twice and answered twice.
  for (int i = 0; i < settings.size(); ++i) {
    const SettingKind* kind = kinds.find(settings.Get(i));
    if (kind == nullptr)
      return failAt(call, texts.unknownToGet, i);
    const Setting setting = static_cast<Setting>(settings.Get(i));
    // The entry is added only once the kind is known, so a refused setting leaves no half-filled
    // entry behind. The member pointer chooses which repeated field of the response grows, plot
    // options or pair options.
    Option& option = *(reply.*add)();
    // The enum type of opt differs between the two option messages, so it is taken from the
    // getter's return type instead of being named. Each answer thus carries its own setting
    // number, and the client need not rely on position to match it.
    option.set_opt(static_cast<decltype(option.opt())>(settings.Get(i)));
    switch (kind->type) {
    case SettingType::TEXT: option.set_valuestring(host.getText(target, setting)); break;
    case SettingType::BOOLEAN: option.set_valuebool(host.getBool(target, setting)); break;
    case SettingType::COLOR: option.set_valuecolor(host.getColor(target, setting)); break;
    case SettingType::REAL: option.set_valuedouble(host.getReal(target, setting)); break;
    case SettingType::INTEGER: option.set_valueint(host.getInt(target, setting)); break;
    }
  }
}
}  // namespace

const SettingKind* SettingKinds::find(int setting) const
{
  // The number comes from the client and may be one the schema doesn't declare, so both ends are
  // checked before the index is read. With a span of 10, the settings -1 and 10 give null, while 0
  // to 9 go on to the lookup.
  if (setting < 0 || static_cast<std::size_t>(setting) >= span)
    return nullptr;
  const short row = index[setting];
  // Row 0 is a valid answer, so only a negative entry means no kind. The pointer leads into a
  // static table: it stays valid for the life of the program, and the caller must not free it.
  return row < 0 ? nullptr : &rows[row];
}

const SettingKinds& plotSettingKinds()
{
  // Static, because the function returns a reference to it. The row count is derived from the
  // array, so adding a row needs no other edit here. The span must be the one the index was built
  // with, since find trusts it as the bound of that array.
  static constexpr SettingKinds kinds = {PLOT_KIND_ROWS, sizeof(PLOT_KIND_ROWS) / sizeof(PLOT_KIND_ROWS[0]),
                                         PLOT_INDEX.data(), PLOT_SPAN};
  return kinds;
}

const SettingKinds& pairSettingKinds()
{
  // Rows, index and span must all come from the pair side: the plot and pair enums number their
  // settings separately, so a mixed set would look up the wrong rows.
  static constexpr SettingKinds kinds = {PAIR_KIND_ROWS, sizeof(PAIR_KIND_ROWS) / sizeof(PAIR_KIND_ROWS[0]),
                                         PAIR_INDEX.data(), PAIR_SPAN};
  return kinds;
}

void setPlotOption(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::SetPlotOption>();
  int plot = 0;
  // An unknown plot id has already been refused inside plotOf, so nothing is left to do in that
  // case and no option is examined. On success no reply part is written here.
  if (plotOf(call, a.plotid(), plot))
    applyOptions(call, plot, a.options(), plotSettingKinds(), PLOT_CALLS, PLOT_TEXTS);
}

void getPlotOption(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::GetPlotOption>();
  int plot = 0;
  // Passing add_plotoptions also lets the compiler deduce the option message type that readOptions
  // fills. When the plot id is refused, readOptions is not entered, so it creates no reply part.
  if (plotOf(call, a.plotid(), plot))
    readOptions(call, plot, a.settings(), plotSettingKinds(), PLOT_CALLS, PLOT_TEXTS, &PR::add_plotoptions);
}

void getPairOption(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::GetPairOption>();
  void* pair = nullptr;
  // In this message opt is the list of requested setting numbers; in SetPairOption the field of
  // the same name holds whole options with their values.
  if (pairOf(call, a.pairid(), pair))
    readOptions(call, pair, a.opt(), pairSettingKinds(), PAIR_CALLS, PAIR_TEXTS, &PR::add_pairoptions);
}

void setPairOption(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::SetPairOption>();
  void* pair = nullptr;
  // The pair is found by its id alone: unlike removePlotPair, this command neither takes nor
  // checks the plot that the pair belongs to.
  if (pairOf(call, a.pairid(), pair))
    applyOptions(call, pair, a.opt(), pairSettingKinds(), PAIR_CALLS, PAIR_TEXTS);
}

}  // namespace RemoteApiLibrary
