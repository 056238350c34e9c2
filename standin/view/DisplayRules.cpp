/*
 * Turns the host's rule texts into compiled rules and lays their effects over a platform's display
 * settings. update() compares the host's rule set with what it saw last and, when it differs,
 * compiles every text again, keeping only the rules that bear on platforms and can be read.
 * apply() then runs the kept rules in order against one platform's name and category values. It
 * sees the rules of the last update(), so update() has to come first whenever the host's set may
 * have changed.
 */
#include "standin/view/DisplayRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>

#include "core/String.h"
#include "standin/host/display/PreferenceRules.h"

namespace korvStandinView
{
namespace
{
std::string lower(std::string text)
{
  for (char& c : text)
    c = korvCore::asciiLower(c);
  return text;
}

std::string trimmed(const std::string& text)
{
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The preferences the view draws.
enum class Preference
{
  Draw,
  UseOverrideColor,
  OverrideColor,
  TracksUseOverrideColor,
  TracksOverrideColor,
  LabelDraw,
  LabelUseAlias,
  LabelAlias,
  LabelColour,
  CircleHighlight,
  CircleHighlightColour
};

bool preferenceNamed(const std::string& name, Preference& out)
{
  static const std::map<std::string, Preference> kNames = {
      {"Draw", Preference::Draw},
      {"UseOverrideColor", Preference::UseOverrideColor},
      {"OverrideColor", Preference::OverrideColor},
      {"TracksUseOverrideColor", Preference::TracksUseOverrideColor},
      {"TracksOverrideColor", Preference::TracksOverrideColor},
      {"LabelDraw", Preference::LabelDraw},
      {"LabelUseAlias", Preference::LabelUseAlias},
      {"LabelAlias", Preference::LabelAlias},
      {"Label2DFontColor", Preference::LabelColour},
      {"PlatformDrawCircleHighlight", Preference::CircleHighlight},
      {"PlatformCircleHighlightColor", Preference::CircleHighlightColour},
  };
  // The lookup is exact, letter case included, and `out` stays untouched for an unknown name.
  const auto it = kNames.find(name);
  if (it == kNames.end())
    return false;
  out = it->second;
  return true;
}

// Whether a rule's entity type letters take in platforms.
bool coversPlatforms(const std::string& letters)
{
  // "Bp" and an empty string are accepted, "BG" is not.
  return letters.empty() || letters.find_first_of("Pp") != std::string::npos;
}
}

bool readRuleFlag(const std::string& text, bool& out)
{
  const std::string word = lower(trimmed(text));
  if (word == "yes" || word == "true" || word == "1" || word == "on")
    out = true;
  else if (word == "no" || word == "false" || word == "0" || word == "off")
    out = false;
  else
    return false;
  return true;
}

bool readRuleColour(const std::string& text, std::uint32_t& out)
{
  const std::string word = trimmed(text);
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  // std::from_chars takes no 0x prefix in base 16, so the prefix is stepped over. A bare "0x" does
  // not count as hex and fails below, because the decimal reading stops at the x.
  const char* first = word.data() + (hex ? 2 : 0);
  const char* last = word.data() + word.size();
  std::uint32_t value = 0;
  const auto result = std::from_chars(first, last, value, hex ? 16 : 10);
  // The whole word must be used up and fit 32 bits: "12ab" stops early and "4294967296" is out of
  // range, so both are refused with `out` unchanged.
  if (first == last || result.ec != std::errc() || result.ptr != last)
    return false;
  out = value;
  return true;
}

struct DisplayRules::Rule
{
  // The preference decides which one of flag, colour and text holds the value; the other two keep
  // their defaults.
  Preference preference = Preference::Draw;
  bool flag = false;
  std::uint32_t colour = 0;
  std::string text;  // LabelAlias
  bool anyName = true;
  std::regex name;
  struct Filter
  {
    std::string category;
    std::vector<std::string> values;  // empty: every value
    bool isExpression = false;
    std::regex expression;
  };
  std::vector<Filter> filters;

  bool matches(const std::string& entityName, const std::map<std::string, std::string>& categories) const
  {
    if (!anyName && !std::regex_search(entityName, name))
      return false;
    // Static, so that `value` can refer to it without copying when the platform lacks the
    // category.
    static const std::string kNone;
    for (const Filter& f : filters)
    {
      const auto it = categories.find(f.category);
      const std::string& value = it != categories.end() ? it->second : kNone;
      if (f.isExpression)
      {
        if (!std::regex_search(value, f.expression))
          return false;
      }
      else if (!f.values.empty() && std::find(f.values.begin(), f.values.end(), value) == f.values.end())
        return false;
    }
    return true;
  }
};

DisplayRules::DisplayRules() = default;
// Defined here because destroying the unique_ptrs needs the full Rule, which the header only
// declares.
DisplayRules::~DisplayRules() = default;

namespace
{
// The rule the view draws from a rule text; null when it draws nothing of it.
template <class Rule>
std::unique_ptr<Rule> compile(const std::string& text)
{
  // Rule is a template parameter because DisplayRules::Rule is private and cannot be named in this
  // free function; update() supplies it.
  korvStandin::RuleFields fields;
  std::string why;
  if (!korvStandin::parseRuleText(text, fields, why) || !coversPlatforms(fields.entityTypes))
    return nullptr;
  auto rule = std::make_unique<Rule>();
  if (!preferenceNamed(fields.name, rule->preference))
    return nullptr;
  switch (rule->preference)
  {
  case Preference::OverrideColor:
  case Preference::TracksOverrideColor:
  case Preference::LabelColour:
  case Preference::CircleHighlightColour:
    if (!readRuleColour(fields.value, rule->colour))
      return nullptr;
    break;
  case Preference::LabelAlias: rule->text = fields.value; break;
  default:
    // All remaining preferences are flags. A new one of another kind needs its own case above, or
    // its value would be read as a flag.
    if (!readRuleFlag(fields.value, rule->flag))
      return nullptr;
  }
  try
  {
    // An expression that accepts every name is never compiled, which spares matches() a regex
    // search per platform.
    rule->anyName = fields.nameExpression.empty() || fields.nameExpression == ".*";
    if (!rule->anyName)
      rule->name = std::regex(fields.nameExpression, std::regex::ECMAScript);
    for (const korvStandin::RuleCategoryFilter& f : fields.filters)
    {
      typename Rule::Filter filter;
      filter.category = f.category;
      filter.values = f.values;
      filter.isExpression = f.isExpression;
      if (f.isExpression)
        filter.expression = std::regex(f.expression, std::regex::ECMAScript);
      rule->filters.push_back(std::move(filter));
    }
  }
  catch (const std::regex_error&)
  {
    // std::regex throws on a malformed expression; null drops this one rule and leaves the others
    // in force.
    return nullptr;
  }
  return rule;
}
}

bool DisplayRules::update(const korvStandin::PreferenceRules& rules)
{
  // Rule ids are never given out twice and a rule's text never changes: the count
  // and the last id say whether the set changed.
  const auto& all = rules.rules().all();
  const unsigned int lastId = all.empty() ? 0 : all.rbegin()->first;
  // seen_ makes the first call take the rules even when the host has none and the counters equal
  // their defaults. Later, replacing rule 7 by rule 8 keeps the count but moves the last id, so it
  // is noticed.
  if (seen_ && all.size() == count_ && lastId == lastId_ && rules.forcedApplications() == forced_)
    return false;
  seen_ = true;
  count_ = all.size();
  lastId_ = lastId;
  forced_ = rules.forcedApplications();
  rules_.clear();
  for (const auto& item : all)
  {
    // Rules that compile to null are left out, so rules_ can be shorter than count_, which counts
    // the host's rules.
    if (auto rule = compile<Rule>(item.second.text))
      rules_.push_back(std::move(rule));
  }
  ++revision_;
  return true;
}

void DisplayRules::apply(const std::string& name, const std::map<std::string, std::string>& categories,
                         RuleEffects& out) const
{
  // There is no early exit, as a later match must overwrite an earlier one: if rule 3 sets Draw to
  // yes and rule 5 to no, a platform matching both ends with draw false. Fields no matching rule
  // sets keep what the caller passed in.
  for (const auto& rule : rules_)
  {
    if (!rule->matches(name, categories))
      continue;
    // A new Preference needs a case here as well as an entry in kNames, or its rules would compile
    // and match without any effect.
    switch (rule->preference)
    {
    case Preference::Draw: out.draw = rule->flag; break;
    case Preference::UseOverrideColor: out.useOverrideColor = rule->flag; break;
    case Preference::OverrideColor: out.overrideColor = rule->colour; break;
    case Preference::TracksUseOverrideColor: out.useTrackOverrideColor = rule->flag; break;
    case Preference::TracksOverrideColor: out.trackOverrideColor = rule->colour; break;
    case Preference::LabelDraw: out.labelDraw = rule->flag; break;
    case Preference::LabelUseAlias: out.useAlias = rule->flag; break;
    case Preference::LabelAlias: out.alias = rule->text; break;
    case Preference::LabelColour: out.labelColour = rule->colour; break;
    case Preference::CircleHighlight: out.circleHighlight = rule->flag; break;
    case Preference::CircleHighlightColour: out.circleHighlightColour = rule->colour; break;
    }
  }
}
}
