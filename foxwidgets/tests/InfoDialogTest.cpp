/*
 * Checks the text dialog: added text stays hidden until it is finished, Close ends a modal run,
 * and the regular expression help has fixed content and a shared registry key. Dialogs are made
 * with new and deleted by each test. FOX's registry is common to the whole run, so each test ends
 * by deleting the section for window dimensions, which keeps a remembered size from reaching later
 * tests.
 */
#include <fstream>
#include <sstream>

#include "foxwidgets/FUInfoDialog.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::app;
using foxtest::mainWindow;
using foxtest::pump;

std::string shownText(FUInfoDialog* dialog) { return dialog->getTextWidget()->getText().text(); }

TEST(InfoDialog, ShowsWhatWasAddedOnlyWhenFinished)
{
  auto* dialog = new FUInfoDialog(mainWindow(), "Info Test");
  EXPECT_STREQ(dialog->getClassName(), "FUInfoDialog");
  EXPECT_TRUE(dialog->isMemberOf(FXMETACLASS(FUDialogBox)));
  // The second argument asks for a line feed after the text, so "a" and "b" become "ab\n".
  dialog->AddText("a", false);
  dialog->AddText("b", true);
  EXPECT_EQ(shownText(dialog), "");
  dialog->FinishText();
  EXPECT_EQ(shownText(dialog), "ab\n");
  dialog->AddText("c", false);
  EXPECT_EQ(shownText(dialog), "ab\n");
  // Finishing again appends to what is shown instead of replacing it.
  dialog->FinishText();
  EXPECT_EQ(shownText(dialog), "ab\nc");
  EXPECT_TRUE(dialog->getTextWidget()->getTextStyle() & FX::TEXT_READONLY);
  delete dialog;
  app()->reg().deleteSection("WindowDimensions");
}

TEST(InfoDialog, CloseEndsAModalRunWithZero)
{
  auto* dialog = new FUInfoDialog(mainWindow(), "Info Close");
  foxtest::Responder responder;
  // The answer must be queued before execute, which does not return until the modal window has
  // ended.
  responder.then([](FX::FXWindow* modal) {
    auto* close = static_cast<FX::FXButton*>(foxtest::findChild(modal, FXMETACLASS(FX::FXButton)));
    ASSERT_NE(close, nullptr);
    EXPECT_STREQ(close->getText().text(), "Close");
    foxtest::press(close);
  });
  EXPECT_EQ(dialog->execute(FX::PLACEMENT_OWNER), 0u);
  // Nothing left in the queue proves that the dialog was ended by the press above.
  EXPECT_EQ(responder.pending(), 0u);
  delete dialog;
  app()->reg().deleteSection("WindowDimensions");
}

// The help text, line by line, as the product ships it.
std::string expectedHelpText()
{
  const char* dir = std::getenv("KORV_SOURCE_DIR");
  // Binary mode keeps the bytes as stored for an exact comparison. A file that cannot be opened
  // gives an empty string, which the caller checks for.
  std::ifstream in(std::string(dir != nullptr ? dir : ".") + "/foxwidgets/tests/data/regex_help.txt",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InfoDialog, RegularExpressionHelpHasTheCallersTitleAndTheSharedKey)
{
  const std::string expected = expectedHelpText();
  ASSERT_FALSE(expected.empty()) << "the help text fixture is missing";
  FUInfoDialog* dialog = UTILS::newRegExpHelpDialog(mainWindow(), "Name Expression Filter Help");
  EXPECT_STREQ(dialog->getTitle().text(), "Name Expression Filter Help");
  EXPECT_STREQ(dialog->getRegistryKey().text(), "Message_Block");
  EXPECT_EQ(dialog->getWidth(), 400);
  EXPECT_EQ(dialog->getHeight(), 400);
  // An id of 0 means that no X window exists yet; the caller still has to create the dialog.
  EXPECT_EQ(dialog->id(), 0u) << "neither created nor shown";
  const std::string text = shownText(dialog);
  EXPECT_EQ(text, expected);
  int lines = 0;
  for (char c : text)
    lines += c == '\n';
  EXPECT_EQ(lines, 22) << "22 lines and the line feed AddText adds";

  // A second help window for another owner shares the geometry of the first.
  dialog->create();
  // The moved geometry is remembered under the registry key, not the title. That is why the second
  // dialog opens at x 40 with width 420 despite its other title and owner.
  dialog->position(40, 50, 420, 380);
  delete dialog;
  auto* owner = new FX::FXDialogBox(mainWindow(), "Other owner");
  owner->create();
  FUInfoDialog* again = UTILS::newRegExpHelpDialog(owner, "Another title");
  again->create();
  EXPECT_EQ(again->getX(), 40);
  EXPECT_EQ(again->getWidth(), 420);
  EXPECT_STREQ(again->getTitle().text(), "Another title");
  delete again;
  delete owner;
  pump();
  app()->reg().deleteSection("WindowDimensions");
}
}
