/*
 * Builds a font chooser from two combo boxes and turns their state into a font string and back.
 * Construction scans the font path and stores each file's base name as item data beside the
 * displayed font name; these strings belong to the selector and are freed by it. Strings coming in
 * are split, clamped and matched against the item data, while user changes arrive as combo
 * messages, are clamped and then passed on to the target. The scale variant reuses all this with
 * wider limits and passes only the file name through the string-value messages.
 */
#include "foxwidgets/FUFontSelector.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "utils/FileBase.h"
#include "utils/FontUtils.h"

// Both combo boxes report to the same handler, since a change of either one changes the whole font
// string.
FXDEFMAP(FUFontSelector) FUFontSelectorMap[] = {
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE, FUFontSelector::onCmdSetStringValue),
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE, FUFontSelector::onCmdGetStringValue),
    FXMAPFUNC(FX::SEL_COMMAND, FUFontSelector::ID_FONTNAME, FUFontSelector::onCmdChangedCombo),
    FXMAPFUNC(FX::SEL_COMMAND, FUFontSelector::ID_FONTSIZE, FUFontSelector::onCmdChangedCombo),
};

FXIMPLEMENT(FUFontSelector, FX::FXHorizontalFrame, FUFontSelectorMap, ARRAYNUMBER(FUFontSelectorMap))

namespace
{
const char* const FONT_SIZES[] = {"6",  "7",  "8",  "9",  "10", "11", "12", "14", "16",
                                  "18", "20", "22", "24", "26", "28", "36", "48", "72"};
const char* const SCALE_SIZES[] = {"5",   "10",  "20",  "40",   "60",   "80",   "100",  "125",  "175",
                                   "200", "400", "600", "800", "1000", "2500", "5000", "7500", "10000"};

// The index must be that of an existing item, so callers check the range first.
const char* fileOf(FX::FXComboBox* combo, FX::FXint index)
{
  return static_cast<const char*>(combo->getItemData(index));
}

// The caller owns the array. FOX keeps item data as a bare pointer and does not free it, so each
// removal of an item must be paired with delete[].
char* copyOf(const std::string& text)
{
  char* copy = new char[text.size() + 1];
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = '\0';
  return copy;
}

// What follows the later of the last '/' and the last '\'.
std::string baseName(const std::string& path)
{
  const std::string::size_type slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The leading integer of a token: an optional sign and the digits that follow; 0 when
// there are none. Saturates instead of overflowing.
long long leadingInteger(const std::string& token)
{
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-'))
    negative = token[i++] == '-';
  long long value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
  {
    // The value is at most 1000000000000 before this step, so multiplying by ten and adding a
    // digit cannot overflow a long long. "12pt" gives 12 and "-5" gives -5.
    value = value * 10 + (token[i] - '0');
    if (value > 1000000000000LL)
      value = 1000000000000LL;
  }
  return negative ? -value : value;
}

bool equalsIgnoringCase(const char* a, const std::string& b)
{
  return a != nullptr && FX::comparecase(a, b.c_str()) == 0;
}
}

// Leaves both combo boxes null, which is why the destructor tests for it; the other methods expect
// them to exist.
FUFontSelector::FUFontSelector()
    : fontSizeCombo_(nullptr), fontNameCombo_(nullptr), minFontSize_(4), maxFontSize_(100)
{
}

FUFontSelector::FUFontSelector(FX::FXComposite* p, FX::FXObject* target, FX::FXSelector sel, FX::FXuint opts,
                               FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl, FX::FXint pr,
                               FX::FXint pt, FX::FXint pb, FX::FXint hs, FX::FXint vs)
    : FX::FXHorizontalFrame(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), fontSizeCombo_(nullptr),
      fontNameCombo_(nullptr), minFontSize_(4), maxFontSize_(100)
{
  // The frame's own constructor takes no target or selector, so they are set here.
  setTarget(target);
  setSelector(sel);
  fontNameCombo_ = new FX::FXComboBox(this, 0, this, ID_FONTNAME,
                                      FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_Y,
                                      0, 0, 0, 0, 2, 2, 2, 2);
  fontNameCombo_->setNumVisible(15);

  // Every directory of the font path, in order; within one, the files by name.
  const std::string path = UTILS::fontGetFontPath();
  std::string::size_type begin = 0;
  while (begin <= path.size())
  {
    // An empty entry, as in "/a::/b", is skipped. The last entry ends at the path's size, which
    // moves begin past it and stops the loop.
    std::string::size_type end = path.find(':', begin);
    if (end == std::string::npos)
      end = path.size();
    const std::string directory = path.substr(begin, end - begin);
    begin = end + 1;
    if (directory.empty())
      continue;
    std::vector<std::string> files;
    UTILS::findByExtension(directory.c_str(), ".ttf", &files, true, true, false);
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
      // A file that yields no font name gets no item and so can't be selected.
      const std::string name = UTILS::fontGetFontName(file.c_str());
      if (name.empty())
        continue;
      fontNameCombo_->appendItem(name.c_str(), copyOf(baseName(file)));
    }
  }
  // Sorting must come before the loop below, which finds equal names only when they are
  // neighbours.
  fontNameCombo_->setSortFunc(FX::FXList::ascending);
  fontNameCombo_->sortItems();
  // One item per font name: the one sorted first stays.
  for (FX::FXint i = 1; i < fontNameCombo_->getNumItems();)
  {
    // After a removal the next item moves into place i, so i stays put and that item is compared
    // with the same predecessor. The file of a removed item is no longer known to setDefaultFont.
    if (fontNameCombo_->getItemText(i) == fontNameCombo_->getItemText(i - 1))
    {
      delete[] static_cast<char*>(fontNameCombo_->getItemData(i));
      fontNameCombo_->removeItem(i);
    }
    else
    {
      ++i;
    }
  }

  fontSizeCombo_ = new FX::FXComboBox(this, 3, this, ID_FONTSIZE, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_Y,
                                      0, 0, 0, 0, 2, 2, 2, 2);
  fontSizeCombo_->setNumVisible(15);
  for (const char* size : FONT_SIZES)
    fontSizeCombo_->appendItem(size);
}

FUFontSelector::~FUFontSelector()
{
  if (fontNameCombo_ != nullptr)
  {
    // The strings are freed while the combo box still exists; the base class destructor deletes
    // the child windows afterwards.
    for (FX::FXint i = 0; i < fontNameCombo_->getNumItems(); ++i)
      delete[] static_cast<char*>(fontNameCombo_->getItemData(i));
    fontNameCombo_->clearItems();
  }
}

FX::FXint FUFontSelector::clamp_(FX::FXint size) const
{
  return size < minFontSize_ ? minFontSize_ : (size > maxFontSize_ ? maxFontSize_ : size);
}

void FUFontSelector::fallBack_()
{
  if (fontNameCombo_->getNumItems() > 0)
    fontNameCombo_->setCurrentItem(0, false);
  // 10 lies within both the limits 4 to 100 and the scale limits 1 to 999999, so it needs no
  // clamping.
  fontSizeCombo_->setText("10");
}

bool FUFontSelector::setFontString(const std::string& font, bool notify)
{
  if (font.empty())
    return false;
  return setDefaultFont(font.c_str(), notify);
}

bool FUFontSelector::setDefaultFont(const char* font, bool notify)
{
  if (font == nullptr)
  {
    fallBack_();
    return false;
  }
  std::vector<std::string> tokens;
  const std::string text(font);
  std::string::size_type i = 0;
  const char* const blanks = " \n\r\t";
  while ((i = text.find_first_not_of(blanks, i)) != std::string::npos)
  {
    // For the last token end is npos, and the next search from there finds nothing, which ends the
    // loop.
    const std::string::size_type end = text.find_first_of(blanks, i);
    tokens.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
    i = end;
  }
  // Exactly a file name and a size are expected, so "arial.ttf" alone or a string with three parts
  // takes the fallback.
  if (tokens.size() != 2)
  {
    fallBack_();
    return false;
  }
  const long long wanted = leadingInteger(tokens[1]);
  // Clamping happens in long long before the cast, so a huge number can't wrap: with limits 4 to
  // 100, "99999999999" becomes 100.
  const FX::FXint size = static_cast<FX::FXint>(
      std::max<long long>(minFontSize_, std::min<long long>(maxFontSize_, wanted)));
  for (FX::FXint item = 0; item < fontNameCombo_->getNumItems(); ++item)
  {
    if (equalsIgnoringCase(fileOf(fontNameCombo_, item), tokens[0]))
    {
      fontNameCombo_->setCurrentItem(item, false);
      fontSizeCombo_->setText(FX::FXStringVal(size));
      // The target receives the file name as message data here, whereas a change made by the user
      // sends null. A zero message means no notification.
      if (notify && target != nullptr && message != 0)
        target->tryHandle(this, FXSEL(FX::SEL_COMMAND, message),
                          const_cast<char*>(fileOf(fontNameCombo_, item)));
      return true;
    }
  }
  return false;
}

std::string FUFontSelector::getFontString() const { return getSelected().text(); }

FX::FXString FUFontSelector::getSelected() const
{
  const FX::FXint current = fontNameCombo_->getCurrentItem();
  // With no current item the index is negative, and the result is an empty string rather than a
  // size without a file.
  if (current < 0 || current >= fontNameCombo_->getNumItems() || fileOf(fontNameCombo_, current) == nullptr)
    return FX::FXString();
  const FX::FXint size = clamp_(FX::FXIntVal(fontSizeCombo_->getText()));
  return FX::FXString(fileOf(fontNameCombo_, current)) + " " + FX::FXStringVal(size);
}

FX::FXString FUFontSelector::getFontName() const
{
  const FX::FXint current = fontNameCombo_->getCurrentItem();
  if (current < 0 || current >= fontNameCombo_->getNumItems() || fileOf(fontNameCombo_, current) == nullptr)
    return FX::FXString();
  return FX::FXString(fileOf(fontNameCombo_, current));
}

FX::FXint FUFontSelector::getFontSize() const
{
  // The text is read as a double and the fraction cut off, so "12.7" gives 12.
  double size = FX::FXDoubleVal(fontSizeCombo_->getText());
  if (!(size >= minFontSize_))  // also a text that reads as no number
    size = minFontSize_;
  if (size > maxFontSize_)
    size = maxFontSize_;
  return static_cast<FX::FXint>(size);
}

bool FUFontSelector::hasFocus()
{
  // An open list counts as focus too, so that onCmdSetStringValue doesn't replace a choice the
  // user is still making.
  return fontNameCombo_->FX::FXWindow::hasFocus() || fontSizeCombo_->FX::FXWindow::hasFocus() ||
         fontNameCombo_->isPaneShown() || fontSizeCombo_->isPaneShown();
}

bool FUFontSelector::isEnabled() { return fontNameCombo_->isEnabled() || fontSizeCombo_->isEnabled(); }

void FUFontSelector::enable()
{
  fontSizeCombo_->enable();
  fontNameCombo_->enable();
  FX::FXHorizontalFrame::enable();
}

void FUFontSelector::disable()
{
  fontSizeCombo_->disable();
  fontNameCombo_->disable();
  FX::FXHorizontalFrame::disable();
}

void FUFontSelector::killFocus()
{
  fontSizeCombo_->killFocus();
  fontNameCombo_->killFocus();
  FX::FXHorizontalFrame::killFocus();
}

long FUFontSelector::onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void* ptr)
{
  const auto* value = static_cast<const FX::FXString*>(ptr);
  // No notification is sent, so a value set by message isn't reported back as a change.
  if (value != nullptr && !hasFocus() && !value->empty())
    setDefaultFont(value->text(), false);
  return 1;
}

long FUFontSelector::onCmdGetStringValue(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (auto* value = static_cast<FX::FXString*>(ptr))
    *value = getSelected();
  return 1;
}

long FUFontSelector::onCmdChangedCombo(FX::FXObject*, FX::FXSelector, void*)
{
  // Writes the clamped size back so that the box shows the value in use: with limits 4 to 100,
  // "500" becomes "100" and "abc", read as 0, becomes "4".
  fontSizeCombo_->setText(FX::FXStringVal(clamp_(FX::FXIntVal(fontSizeCombo_->getText()))));
  if (target != nullptr && message != 0)
    target->tryHandle(this, FXSEL(FX::SEL_COMMAND, message), nullptr);
  return 1;
}

// ---- Scale variant -------------------------------------------------------------

FXDEFMAP(FUScaleFontSelector) FUScaleFontSelectorMap[] = {
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE, FUScaleFontSelector::onCmdSetStringValue),
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE, FUScaleFontSelector::onCmdGetStringValue),
};

// Messages missing from this map, such as those of the two combo boxes, are looked up in the base
// class map.
FXIMPLEMENT(FUScaleFontSelector, FUFontSelector, FUScaleFontSelectorMap, ARRAYNUMBER(FUScaleFontSelectorMap))

FUScaleFontSelector::FUScaleFontSelector(FX::FXComposite* p, FX::FXObject* target, FX::FXSelector sel,
                                         FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                                         FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb, FX::FXint hs,
                                         FX::FXint vs)
    : FUFontSelector(p, target, sel, opts, x, y, w, h, pl, pr, pt, pb, hs, vs)
{
  // The base constructor has already set its own limits and filled the size list, so both are
  // replaced here. A typed scale may lie outside the listed values, up to 999999.
  minFontSize_ = 1;
  maxFontSize_ = 999999;
  fontSizeCombo_->setNumColumns(6);
  fontSizeCombo_->clearItems();
  for (const char* size : SCALE_SIZES)
    fontSizeCombo_->appendItem(size);
}

FUScaleFontSelector::~FUScaleFontSelector() = default;

bool FUScaleFontSelector::setFont(const char* file, int size, bool notify)
{
  if (file == nullptr)
  {
    fallBack_();
    return false;
  }
  // The pair is joined into a font string, "arial.ttf 100" for example, so matching and clamping
  // stay in setDefaultFont.
  return setDefaultFont(FX::FXStringFormat("%s %d", file, size).text(), notify);
}

long FUScaleFontSelector::onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void* ptr)
{
  const auto* value = static_cast<const FX::FXString*>(ptr);
  // Only a file name arrives, so the current scale is kept by passing it back in. Unlike in the
  // base class an empty name isn't skipped: it leaves the size as the only token and takes the
  // fallback.
  if (value != nullptr && !hasFocus())
    setFont(value->text(), getFontSize(), false);
  return 1;
}

long FUScaleFontSelector::onCmdGetStringValue(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (auto* value = static_cast<FX::FXString*>(ptr))
    *value = getFontName();
  return 1;
}
