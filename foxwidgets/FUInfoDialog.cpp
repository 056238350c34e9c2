/*
 * Builds a window around a read-only, word-wrapped text area in a bold courier font, and fills one
 * such window with help on regular expressions. Text gathers in a string buffer through AddText()
 * and reaches the widget only when FinishText() hands over the whole buffer, so a caller adds
 * first and finishes last. The Close button sends the dialog's cancel message back to the window
 * itself, where the FOX dialog class handles it, so the class needs no message map of its own. The
 * font belongs to the window while the text area merely points to it, which decides the order of
 * steps in the destructor.
 */
#include "foxwidgets/FUInfoDialog.h"

#include <fox-1.6/fx.h>

FXIMPLEMENT(FUInfoDialog, FUDialogBox, nullptr, 0)

FUInfoDialog::FUInfoDialog() : textWidget_(nullptr), font_(nullptr) {}

FUInfoDialog::FUInfoDialog(FX::FXWindow* owner, const FX::FXString& name, FX::FXuint opts, FX::FXint x,
                           FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt,
                           FX::FXint pb, FX::FXint hs, FX::FXint vs)
    : FUDialogBox(owner, name, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), textWidget_(nullptr), font_(nullptr)
{
  using namespace FX;
  auto* outer = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto* sunken = new FXVerticalFrame(outer, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                     0, 0, 0, 0, 4, 4);
  // The text area has no target, so nobody is told when its content changes; the pointer is kept
  // for FinishText() and the destructor.
  textWidget_ = new FXText(sunken, nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                           0, 0, 3, 3, 2, 2);
  font_ = new FXFont(getApp(), "courier", 10, FXFont::Bold, FXFont::Straight, 0, FXFont::NonExpanded, 0);
  textWidget_->setFont(font_);
  new FXHorizontalSeparator(outer, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  new FXButton(outer, "Close", nullptr, this, FXDialogBox::ID_CANCEL, FRAME_RAISED | FRAME_THICK | LAYOUT_CENTER_X,
               0, 0, 0, 0, 2, 2, 2, 2);
}

FUInfoDialog::~FUInfoDialog()
{
  // The text area is a child and goes with the window; its font must outlive it,
  // so the area lets go of the font first.
  if (textWidget_ != nullptr)
    textWidget_->setFont(getApp()->getNormalFont());
  // After the default constructor both pointers are null: the test above covers the text area, and
  // deleting a null font does nothing.
  delete font_;
}

void FUInfoDialog::AddText(const char* text, bool newline)
{
  if (text != nullptr)
    buffer_ += text;
  if (newline)
    buffer_ += '\n';
}

// The buffer is not emptied, so text added after a first call appears behind the old text at the
// next call. The text area must exist, which only the public constructor sees to.
void FUInfoDialog::FinishText()
{
  textWidget_->setText(buffer_.c_str(), static_cast<FX::FXint>(buffer_.size()), false);
}

namespace UTILS
{
FUInfoDialog* newRegExpHelpDialog(FX::FXWindow* owner, const FX::FXString& title)
{
  // Static, so the text is built on the first call and reused by later ones; each window still
  // appends it to its own buffer.
  static const std::string REGEX_HELP_MESSAGE =
      "The \"Name Expression Filter\" text field uses regular expressions to identify text of interest, such as "
      "particular characters, words, or patterns of characters.  The matched text returned by the regular "
      "expression is then used by KORVID to filter the list of entities.  Only the matched name of the entities "
      "will be shown in the list.\n"
      "\n"
      "Common examples:\n"
      "IFF\n"
      "  This will match the sequence of characters \"IFF\" appearing consecutively, such as in \"IFF_Track\" or "
      "\"5437_IFF\"\n"
      "\n"
      "^IFF\n"
      "  The ^ (circumflex or caret) outside square brackets means look only at the beginning of the name.  This "
      "will only match the sequence of characters \"IFF\" appearing at the beginning, such as in \"IFF_Track\"\n"
      "\n"
      "[^IFF]_Track\n"
      "  The ^ (circumflex or caret) inside square brackets negates the expression.  This will match any name "
      "containing \"_Track\" except those containing \"IFF\" such as in \"GPS_Track\"\n"
      "\n"
      "FOX$\n"
      "  The $ (dollar) means look only at the end of the name.  This will only match the sequence of characters "
      "\"FOX\" appearing at the end such as in \"SILVER_FOX\"\n"
      "gr(a|e)y\n"
      "  The ( (open parenthesis) and ) (close parenthesis) can be used to group parts of your search expression "
      "together.  The | (vertical bar or pipe) means find the left hand OR right values.  This example will only "
      "match names that contain either \"gray\" or \"grey\".\n"
      "\n"
      "^S-61.*FTCS\n"
      "  The . (period) means match any character(s) in this position. The * (asterisk or star) matches the "
      "preceding character 0 or more times. This example will only match names that begin with \"S-61\" and are "
      "followed by the text \"FTCS\" such as in \"S-61 FTCS\" or \"S-61 (FTCS)\".\n"
      "\n"
      "^F18..1\n"
      "  This example will only match names that begin with \"F18\" and are followed by any two characters "
      "followed by a \"1\" such as in \"F18-210\" or \"F18 (100)\"";
  auto* dialog = new FUInfoDialog(owner, "Message Block", FX::DECOR_ALL, 0, 0, 400, 400, 0, 0, 0, 0, 0, 0);
  // The caller's title is set apart from the name given above, which stays the same for every help
  // window.
  dialog->setTitle(title);
  dialog->AddText(REGEX_HELP_MESSAGE.c_str(), true);
  dialog->FinishText();
  return dialog;
}
}
