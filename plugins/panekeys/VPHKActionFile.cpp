#include "plugins/panekeys/VPHKActionFile.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "core/NumberText.h"
#include "core/String.h"
#include "framework/common/PIActions.h"
#include "utils/RegExp.h"

namespace VPHotKey
{
namespace
{
const char* const COMMENT_PATTERN = "(#)|(//)";
// A run of quotes, text without quotes and as many quotes again; else a run of
// non-blank characters.
const char* const TOKEN_PATTERN = "(((\")+)[^\"]*\\2)|([^\\s]+)";

const char* const WRONG_COUNT = "Invalid number of tokens";
const char* const DUPLICATE_ID = "Duplicate ID, ignoring duplicate";
const char* const UNDEFINED_ID = "ID has not been initialized with Action command";
const char* const BAD_STATE = "Invalid action, expected on/off/change";

// Keywords in any letter case, folded as ASCII whatever the locale (a Turkish one folds
// 'I' and 'i' otherwise in the C library).
bool sameWord(const std::string& text, const char* word) { return korvCore::caseEqual(text, word); }

// The leading decimal integer of the token (sign allowed); 0 without digits.
// Values beyond the long range stay beyond 1..ACTION_COUNT.
long readId(const std::string& token)
{
  return std::strtol(token.c_str(), nullptr, 10);
}

// The leading number of the token; 0 without one, and 0 for what is no finite
// number ("nan", "inf", an overflow).
double readValue(const std::string& token)
{
  const double value = korvCore::cLocaleStrtod(token.c_str());
  return std::isfinite(value) ? value : 0.0;
}

// A token as quoted in a warning: control bytes and bytes that are not UTF-8 as \xNN,
// a long one cut (a file of another kind puts no escape sequence on the terminal).
std::string printable(const std::string& token) { return korvCore::quotedForMessage(token, 80); }

class LineReader
{
public:
  LineReader(ActionSlots& slots, std::ostream& warnings) : slots_(slots), warnings_(warnings) {}

  void read(std::size_t lineNumber, const std::vector<std::string>& tokens)
  {
    line_ = lineNumber;
    if (sameWord(tokens[0], "action"))
      actionLine_(tokens);
    else if (sameWord(tokens[0], "viewport"))
      viewportLine_(tokens);
    else
      warn_("Invalid token <" + printable(tokens[0]) + ">");
  }

  std::size_t dropped() const { return dropped_; }

private:
  void warn_(const std::string& text)
  {
    ++dropped_;
    warnings_ << "WARNING [L" << line_ << "]: " << text << std::endl;
  }

  // The slot of the id token; null (after the warning) when the id is out of range.
  ActionSlot* slot_(const std::string& token)
  {
    const long id = readId(token);
    if (id < 1 || id > ACTION_COUNT)
    {
      warn_("Invalid ID, expecting value between 1 and " + std::to_string(ACTION_COUNT));
      return nullptr;
    }
    return &slots_[static_cast<std::size_t>(id - 1)];
  }

  void actionLine_(const std::vector<std::string>& tokens)
  {
    if (tokens.size() != 3)
      return warn_(WRONG_COUNT);
    ActionSlot* slot = slot_(tokens[1]);
    if (slot == nullptr)
      return;
    if (!slot->hotKey.empty())
      return warn_(DUPLICATE_ID);
    slot->hotKey = tokens[2];
    const int id = static_cast<int>(slot - slots_.data()) + 1;
    PICommon::setHotKey(actionName(id), PICommon::parseAccelerator(tokens[2]), 0);
  }

  void viewportLine_(const std::vector<std::string>& tokens)
  {
    const std::size_t count = tokens.size();
    if (count < 4 || count > (sameWord(tokens[3], "off") ? 4u : 7u))
      return warn_(WRONG_COUNT);
    ActionSlot* slot = slot_(tokens[1]);
    if (slot == nullptr)
      return;
    if (slot->hotKey.empty())
      return warn_(UNDEFINED_ID);

    IndividualAction step;
    step.viewportName = tokens[2];
    step.value = 0.0;
    if (count == 6)
      return warn_(WRONG_COUNT);
    if (count == 7)
    {
      step.value = readValue(tokens[6]);
      if (sameWord(tokens[5], "frame"))
        step.transition = IndividualAction::TRANSITION_FRAMES;
      else if (sameWord(tokens[5], "time"))
        step.transition = IndividualAction::TRANSITION_TIME;
      else
        return warn_("Unrecognized token '" + printable(tokens[5]) + "'");
      if (step.value <= 0.0)
        step.transition = IndividualAction::TRANSITION_NOW;
      step.viewName = tokens[4];
    }
    else if (count == 5)
    {
      step.transition = IndividualAction::TRANSITION_NOW;
      step.viewName = tokens[4];
    }
    else
    {
      step.transition = IndividualAction::TRANSITION_NOW;
    }

    if (sameWord(tokens[3], "on"))
      step.state = IndividualAction::STATE_ON;
    else if (sameWord(tokens[3], "off"))
      step.state = IndividualAction::STATE_OFF;
    else if (sameWord(tokens[3], "change"))
      step.state = IndividualAction::STATE_CHANGE;
    else
      return warn_(BAD_STATE);
    slot->steps.push_back(step);
  }

  ActionSlots& slots_;
  std::ostream& warnings_;
  std::size_t line_ = 0;
  std::size_t dropped_ = 0;
};
}

std::string actionName(int id) { return "Viewport Action " + std::to_string(id); }

void splitTokens(const UTILS::RegexObject& tokenPattern, const std::string& line, std::vector<std::string>& tokens)
{
  tokens.clear();
  unsigned long offset = 0;
  while (offset < line.size())
  {
    const UTILS::MatchObject match = UTILS::re_match(tokenPattern, line, offset, false);
    // No alternative matches the empty text, so a match always moves on.
    if (!match.found() || match.end <= match.start)
      break;
    tokens.emplace_back(line, static_cast<std::size_t>(match.start),
                        static_cast<std::size_t>(match.end - match.start));
    offset = static_cast<unsigned long>(match.end);
  }
}

ReadCounts readActionFile(std::istream& in, ActionSlots& slots, std::ostream& warnings)
{
  const UTILS::RegexObject comment(COMMENT_PATTERN);
  const UTILS::RegexObject tokenPattern(TOKEN_PATTERN);
  LineReader reader(slots, warnings);
  std::size_t lineNumber = 0;
  std::string line;
  std::vector<std::string> tokens;
  while (korvCore::getStrippedLine(in, line))
  {
    splitTokens(tokenPattern, line, tokens);
    UTILS::re_comment(comment, &tokens);
    ++lineNumber;
    if (!tokens.empty())
      reader.read(lineNumber, tokens);
  }
  ReadCounts counts;
  counts.lines = lineNumber;
  counts.dropped = reader.dropped();
  return counts;
}
}
