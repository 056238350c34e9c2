#ifndef KORV_STANDIN_VIEW_DISPLAYRULES_H
#define KORV_STANDIN_VIEW_DISPLAYRULES_H

// The host's preference rules as the plan view applies them to platforms. A rule
// sets one preference to one value for every entity of its entity types whose name
// its name expression accepts and whose current category data its category filters
// accept; rules apply in the order the host numbered them, a later one over an
// earlier one, and over what the plug-ins set through the display-preference
// services.
//
// Of the host's preferences the view draws these (values as the host's rule texts
// write them: flags "yes"/"no", "true"/"false" or 1/0 in any letter case, colours
// 0xRRGGBBAA or decimal 32-bit values):
//   Draw                                      the platform drawn at all
//   UseOverrideColor, OverrideColor           the symbol's colour (and the trail's,
//                                             unless the trail has its own)
//   TracksUseOverrideColor, TracksOverrideColor   the trail's colour
//   LabelDraw                                 the label shown
//   LabelUseAlias, LabelAlias                 the label's text
//   Label2DFontColor                          the label's colour
//   PlatformDrawCircleHighlight, PlatformCircleHighlightColor   the circle highlight
// A rule of another preference, of other entity types only, or whose value does not
// read as the preference's kind, changes nothing the view draws. A rule text that
// does not parse, or whose expressions do not compile, is left out.
//
// Matching: the name expression and a category's regular expression are ECMAScript
// expressions searched for in the name or the value (".*" or an empty expression
// accepts every name); a category's list of values accepts the values listed (an
// empty list accepts every value); a category the platform has no value for has the
// value "". Entity type letters: P platforms (B beams, G gates, L lasers, D lines of
// bearing, R projectors), either case; no letters: every type.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvStandin
{
class PreferenceRules;
}

namespace korvStandinView
{
// What the rules set for one platform (unset: as the display preferences say).
struct RuleEffects
{
  std::optional<bool> draw;
  std::optional<bool> useOverrideColor;
  std::optional<std::uint32_t> overrideColor;
  std::optional<bool> useTrackOverrideColor;
  std::optional<std::uint32_t> trackOverrideColor;
  std::optional<bool> labelDraw;
  std::optional<bool> useAlias;
  std::optional<std::string> alias;
  std::optional<std::uint32_t> labelColour;
  std::optional<bool> circleHighlight;
  std::optional<std::uint32_t> circleHighlightColour;
};

// Reads a rule value of each kind; false (nothing written) when it is not one.
bool readRuleFlag(const std::string& text, bool& out);
bool readRuleColour(const std::string& text, std::uint32_t& out);

class DisplayRules
{
public:
  DisplayRules();
  ~DisplayRules();
  DisplayRules(const DisplayRules&) = delete;
  DisplayRules& operator=(const DisplayRules&) = delete;

  // Takes the host's rules when they changed since the last call (they are looked
  // at, not read again, while they stay the same); answers whether they changed.
  bool update(const korvStandin::PreferenceRules& rules);
  // Whether any rule the view draws is held.
  bool empty() const { return rules_.empty(); }
  // Counts the changes taken by update().
  std::uint64_t revision() const { return revision_; }

  // The effects of the rules that match a platform of that name with these current
  // category values, written over `out` in rule order.
  void apply(const std::string& name, const std::map<std::string, std::string>& categories, RuleEffects& out) const;

private:
  struct Rule;
  std::vector<std::unique_ptr<Rule>> rules_;
  std::uint64_t revision_ = 0;
  bool seen_ = false;
  std::size_t count_ = 0;       // rules held by the host at the last look
  unsigned int lastId_ = 0;     // and the last of their ids
  std::size_t forced_ = 0;      // and how often they were applied again on request
};
}

#endif
