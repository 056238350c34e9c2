// The time-late dock on an in-process stand-in host: the light boxes a
// configuration file describes, the notices of bad files, the tool buttons and the
// style sheet.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <expat.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>

#include "core/NumberText.h"
#include "core/tests/NotAFile.h"
#include "framework/gui/PIGuiServices.h"
#include "plugins/lagwatch/TimeLateConfig.h"
#include "plugins/lagwatch/TimeLateDialog.h"
#include "plugins/lagwatch/tests/TimeLateTestSupport.h"
#include "pluginutils/LoadProgress.h"
#include "qtutils/FileDialog.h"
#include "qtutils/testing/QtTestSupport.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"

// The style sheet and icons, compiled into this program as into the plug-in.
int qInitResources_TimeLate();
// Takes the compiled-in resources out of Qt's registry. Both functions have to be declared outside
// a namespace, because the resource compiler defines them globally.
int qCleanupResources_TimeLate();

namespace
{
using lagwatchTesting::kNow;
using Notices = std::vector<std::string>;
using Rows = std::vector<std::string>;

// The style sheet's text as the dock applies it, compared byte for byte. The font rule follows it
// directly, so the final newline is part of what is expected.
const char* const kDarkTheme = "QWidget\n{\n  color: white;\n  background: rgb(32, 32, 32);\n}\n\n"
                               "QListView, QToolButton:hover, QToolButton:checked\n{\n  background: rgb(48, 48, 48);\n}\n";

// Answers a path below the folder the environment variable names. With the variable unset the path
// starts at the root, for example "/example.tlml", and the test then fails on the notice about the
// file.
std::string testData(const std::string& name)
{
  const char* dir = std::getenv("KORV_LAGWATCH_TESTDATA");
  return std::string(dir != nullptr ? dir : "") + "/" + name;
}

// Holds one dock with its model manager and offers views of it as text: the arrangement, the rows
// and the list of problems. A test writes a file, calls open on it and compares these texts.
// Pointers to the dock's widgets or models taken before a call of open are dead after it.
class TimeLateDialogTest : public lagwatchTesting::TimeLateTest
{
protected:
  void SetUp() override
  {
    TimeLateTest::SetUp();
    // The folder carries the test's name, so tests can all write a t.tlml without meeting each
    // other's files.
    dir_ = lagwatchTesting::homeDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override
  {
    // The dock was given the manager by reference, so it goes first; both go before the base class
    // takes its own set-up down.
    dialog_.reset();
    manager_.reset();
    TimeLateTest::TearDown();
  }

  std::string file(const std::string& name, const std::string& text)
  {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed out. An existing file of that name is replaced.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A file of the document element holding `children`.
  std::string tlml(const std::string& children) { return file("t.tlml", "<TimeLateGui>\n" + children + "</TimeLateGui>\n"); }

  TimeLate::TimeLateDialog& open(const std::string& path)
  {
    // The old dock has to go before the next line, because assigning a new manager destroys the
    // one the old dock refers to.
    dialog_.reset();
    manager_ = std::make_unique<TimeLate::ModelManager>();
    dialog_ = std::make_unique<TimeLate::TimeLateDialog>(lagwatchTesting::hostWindow(), *manager_, path);
    // The models exist once the constructor has read the file, so the testers can be attached only
    // now.
    watchModels();
    return *dialog_;
  }
  // Qt's model tester on every model of the manager.
  void watchModels()
  {
    // Testers are bound to the models they were made for. After a reload or a load from the tool
    // bar the models are new ones, so a test calls this again.
    testers_.clear();
    for (QSortFilterProxyModel* proxy : manager_->models())
    {
      // In warning mode a broken model rule becomes a Qt warning of the category "qt.modeltest"
      // and the test program runs on, where the fatal mode would abort it.
      testers_.push_back(
          std::make_unique<QAbstractItemModelTester>(proxy, QAbstractItemModelTester::FailureReportingMode::Warning));
      // The source model is checked on its own as well, since a proxy that sorts can hide or cause
      // faults in the order of change signals.
      testers_.push_back(std::make_unique<QAbstractItemModelTester>(
          proxy->sourceModel(), QAbstractItemModelTester::FailureReportingMode::Warning));
    }
  }

  // The light-box area: the content widget's child that is no tool button and not the
  // list of problems.
  QWidget* area()
  {
    // Just the direct children are looked at: the splitters, labels and lists of the light boxes
    // lie deeper, inside the area itself.
    for (QWidget* w : dialog_->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (qobject_cast<QToolButton*>(w) == nullptr && w != dialog_->problemsLabel())
        return w;
    return nullptr;
  }
  // The dock's list of problems as a person sees it: empty while it is hidden.
  std::string listed()
  {
    QLabel* label = dialog_->problemsLabel();
    // isHidden asks whether the label itself was hidden. isVisible would be false for every label
    // here as long as the dock has not been shown, which most of these tests never do.
    return label != nullptr && !label->isHidden() ? label->text().toStdString() : std::string();
  }
  // The arrangement: "H{...}" / "V{...}" for splitters, a light box by its title,
  // each child with "*" and its stretch factor; empty without light boxes.
  std::string layout()
  {
    QWidget* a = area();
    QSplitter* top = a != nullptr ? a->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // An empty text means there is no splitter at all, as after a file that could not be read. A
    // readable file without columns still has its outer splitter and gives "H{}".
    return top != nullptr ? describe(top) : std::string();
  }
  static std::string describe(QWidget* w)
  {
    // Works from the outside in. A column of stretch 2 holding a light box A and a row with B and
    // C gives "H{V{A*1, H{B*1, C*1}*1}*2}": the outer splitter lays columns side by side, a column
    // stacks, a row lies flat again.
    if (auto* s = qobject_cast<QSplitter*>(w))
    {
      std::string out = s->orientation() == Qt::Horizontal ? "H{" : "V{";
      // QSplitter stores a stretch factor in both directions of the child's size policy, so the
      // horizontal value serves for vertical splitters too. A size policy holds factors from 0 to
      // 255, which bounds the numbers seen here.
      for (int i = 0; i < s->count(); ++i)
        out += (i != 0 ? ", " : "") + describe(s->widget(i)) + "*" +
               std::to_string(s->widget(i)->sizePolicy().horizontalStretch());
      return out + "}";
    }
    // A light box's first label is its title. A "?" in the answer means a splitter child without a
    // label, which none of the expected layouts contains.
    auto* label = w->findChild<QLabel*>();
    return label != nullptr ? label->text().toStdString() : "?";
  }
  // The list views in light-box order (the splitters' order, left to right and top
  // to bottom).
  std::vector<QListView*> views()
  {
    QWidget* a = area();
    QSplitter* top = a != nullptr ? a->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    std::vector<QListView*> out;
    if (top != nullptr)
      collectViews(top, out);
    return out;
  }
  // Goes depth first through the splitters, so the lists come in the same order in which describe
  // names their light boxes.
  static void collectViews(QWidget* w, std::vector<QListView*>& out)
  {
    if (auto* s = qobject_cast<QSplitter*>(w))
    {
      for (int i = 0; i < s->count(); ++i)
        collectViews(s->widget(i), out);
    }
    else if (auto* view = w->findChild<QListView*>())
    {
      out.push_back(view);
    }
  }
  // The rows of every light box, "<box>: <row>".
  Rows allRows()
  {
    Rows out;
    for (QListView* view : views())
    {
      // The title label and the list are found through their common parent, so the two have to
      // stay inside the same light-box widget.
      const std::string box = view->parentWidget()->findChild<QLabel*>()->text().toStdString();
      // A list without a model adds no row, so such a light box shows in layout but not here.
      if (view->model() == nullptr)
        continue;
      // Lateness depends on the test's present time, so the model is brought up to date before it
      // is read. This is what lets a test call setNow and compare rows straight after.
      update(*view->model());
      for (const std::string& r : rows(*view->model()))
        out.push_back(box + ": " + r);
    }
    return out;
  }
  QToolButton* button(const char* title)
  {
    // The comparison includes the tag that closes the title, so just the full title matches. Null
    // is answered when no button has it.
    for (QToolButton* b : dialog_->widget()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
      if (b->toolTip().startsWith(QStringLiteral("<strong>%1<hotkey /></strong>").arg(QLatin1String(title))))
        return b;
    return nullptr;
  }

  std::string dir_;
  // Declared before the dock, so that destruction in reverse order would also delete the dock
  // first.
  std::unique_ptr<TimeLate::ModelManager> manager_;
  std::unique_ptr<TimeLate::TimeLateDialog> dialog_;
  // Two for each light-box model: one on the proxy and one on its source.
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers_;
};

TEST_F(TimeLateDialogTest, TheExampleFileGivesTwoColumnsOfFourLightBoxes)
{
  // The tracks are one hour old at kNow. Moving the present to kNow - 3600 + x therefore makes
  // each of them x seconds late, which the steps below use.
  for (const char* name : {"Ship 1", "Ship 2", "Aircraft 1", "Radar Site", "Buoy"})
    platformLate(name, 3600);
  TimeLate::TimeLateDialog& dialog = open(testData("example.tlml"));
  EXPECT_EQ(notices(), Notices{});
  EXPECT_EQ(dialog.windowTitle(), "Time Late Plug-in");
  EXPECT_EQ(dialog.objectName(), "Time Late Plug-in");
  EXPECT_EQ(dialog.parent(), lagwatchTesting::hostWindow());
  // Reads as a first column of stretch 2, with Surface above a row of Air and Shore, beside a
  // second column of stretch 1 that holds Reference alone.
  EXPECT_EQ(layout(), "H{V{Surface*1, H{Air*1, Shore*1}*1}*2, V{Reference*1}*1}");

  // Late at 120 s; Air is inactive at 3600 s, the others only at 86400 s. The good
  // colour is the file's "green".
  const std::string lateRows[] = {"Surface: Ship 1\t1:00:00     | late | late",
                                  "Surface: Ship 2\t1:00:00     | late | late",
                                  "Air: Aircraft 1\t1:00:00     | inactive | late",
                                  "Shore: Radar Site\t1:00:00     | late | late",
                                  "Reference: Buoy\t1:00:00     | late | late"};
  EXPECT_EQ(allRows(), Rows(std::begin(lateRows), std::end(lateRows)));
  // Exactly 60 s late and already warned about: a threshold belongs to the state it starts.
  setNow(kNow - 3600 + 60);
  EXPECT_EQ(allRows()[3], "Shore: Radar Site\t0:01:00     | warn | warn");
  // The time is rounded for display but not for the state: 119.5 s reads as 0:02:00, yet it is
  // below the late threshold of 120 s and stays a warning.
  setNow(kNow - 3600 + 119.5);
  EXPECT_EQ(allRows()[2], "Air: Aircraft 1\t0:02:00     | warn | warn");
  // The same at the lower limit: 59.5 s reads as 0:01:00 and is still good. The colour is the
  // numeric form of the file's green.
  setNow(kNow - 3600 + 59.5);
  EXPECT_EQ(allRows()[4], "Reference: Buoy\t0:01:00     | #008000 | #008000");

  // The font of the file after the dark theme.
  EXPECT_EQ(dialog.widget()->styleSheet().toStdString(),
            std::string(kDarkTheme) + "QWidget, QListView { font-size:12pt; font-family:\"Courier\"; }");
}

TEST_F(TimeLateDialogTest, BadFilesAreReportedAndWhatCanBeReadIsBuilt)
{
  // A column that reads without a complaint. The rows about colours and times append it to show
  // that a bad setting does not stop the columns after it from being built.
  const std::string lightBox = "<Column>\n<LightBox>\n<Title>A</Title>\n<EntityList>\n<Entity>Ship 1</Entity>\n"
                               "</EntityList>\n</LightBox>\n</Column>\n";
  // Each level repeats the one before ten times, so lol9 stands for a thousand million copies of a
  // three-letter text, about 3 GB if it were expanded. The title expected below ends where the
  // entity reference stood.
  const std::string bomb =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n"
      "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
      "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n"
      "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n"
      "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n"
      "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n"
      "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n"
      "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n"
      "]>\n<TimeLateGui><Column><LightBox><Title>Bomb &lol9;</Title></LightBox></Column></TimeLateGui>\n";
  // The wording is asked from expat, so the expectation follows the library in use. A notice is a
  // digit, a blank, the text and a newline.
  auto syntax = [](XML_Error code, int line) {
    return std::string("2 XML syntax error: ") + XML_ErrorString(code) + " (Line #" + std::to_string(line) + ").\n";
  };
  // A syntax error gives two notices: what the parser found, and then this one, which names the
  // file.
  const std::string invalid = "2 The file " + dir_ + "/t.tlml is an invalid XML file.\n";
  // The platform the table's entity lists name.
  platform("Ship 1");

  const struct
  {
    // Names the row in a failure's message.
    const char* what;
    std::string text;  // null: no file
    Notices notices;
    std::string layout;
  } rows[] = {
      {"not well formed", "<TimeLateGui><Column></TimeLateGui>", {syntax(XML_ERROR_TAG_MISMATCH, 1), invalid}, ""},
      {"empty", "", {syntax(XML_ERROR_NO_ELEMENTS, 1), invalid}, ""},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"klingon\"?>\n<TimeLateGui/>",
       {syntax(XML_ERROR_UNKNOWN_ENCODING, 1), invalid}, ""},
      // The reader leaves internal entities unexpanded: nothing is amplified.
      {"entity bomb", bomb, {"3 Light box \"Bomb \" has no entity list.\n"}, "H{V{Bomb *1}*1}"},
      {"junk after the document", "<TimeLateGui/>\n<More/>", {syntax(XML_ERROR_JUNK_AFTER_DOC_ELEMENT, 2), invalid}, ""},
      {"unknown tag in an entity list",
       "<TimeLateGui>\n<Column>\n<LightBox>\n<Title>A</Title>\n<EntityList>\n<Platform>Ship 1</Platform>\n"
       "</EntityList>\n</LightBox>\n</Column>\n</TimeLateGui>\n",
       {"3 Ignoring unknown tag <Platform> inside entity list. (Line #6)\n"}, "H{V{A*1}*1}"},
      {"duplicate entities",
       "<TimeLateGui><Column><LightBox><EntityList><Entity>Ship 1</Entity><Entity>Ship 1</Entity></EntityList>"
       "</LightBox></Column></TimeLateGui>",
       {"2 Ignoring duplicate entity \"Ship 1\".\n"}, "H{V{No Title*1}*1}"},
      {"bad colours",
       "<TimeLateGui>\n<GoodColor>greyish</GoodColor>\n<WarnColor>#12345</WarnColor>\n<LateColor></LateColor>\n"
       "<InactiveColor>none</InactiveColor>\n<GoodColor>grey</GoodColor>\n" + lightBox + "</TimeLateGui>\n",
       {"3 Invalid GoodColor string \"greyish\". Using default GoodColor (green).\n",
        "3 Invalid WarnColor string \"#12345\". Using default WarnColor (yellow).\n",
        "3 Invalid LateColor string \"\". Using default LateColor (red).\n",
        "3 Invalid InactiveColor string \"none\". Using default InactiveColor (white).\n"},
       "H{V{A*1}*1}"},
      {"bad times",
       "<TimeLateGui>\n<WarnTime>abc</WarnTime>\n<LateTime></LateTime>\n<InactiveTime>1:xx</InactiveTime>\n" +
           lightBox + "</TimeLateGui>\n",
       {"3 Warn time string \"abc\" is invalid. (Line #2)\n", "3 Late time string \"\" is invalid. (Line #3)\n",
        "3 Inactive time string \"1:xx\" is invalid. (Line #4)\n"},
       "H{V{A*1}*1}"},
      {"negative times",
       "<TimeLateGui>\n<WarnTime>-5</WarnTime>\n<Column>\n<LightBox>\n<Title>A</Title>\n<LateTime>-5</LateTime>\n"
       "<EntityList>\n<Entity>Ship 1</Entity>\n</EntityList>\n</LightBox>\n</Column>\n</TimeLateGui>\n",
       {"3 Warn time string \"-5\" is invalid. (Line #2)\n", "3 Late time string \"-5\" is invalid. (Line #6)\n"},
       "H{V{A*1}*1}"},
      // A light box's threshold follows the file-wide rule: one that does not read is
      // warned about with its line, as a negative one is; one that is not there is none.
      {"unreadable light-box times",
       "<TimeLateGui>\n<Column>\n<LightBox>\n<Title>A</Title>\n<WarnTime>abc</WarnTime>\n<LateTime></LateTime>\n"
       "<InactiveTime>-1:00:00</InactiveTime>\n<EntityList>\n<Entity>Ship 1</Entity>\n</EntityList>\n</LightBox>\n"
       "<LightBox>\n<Title>B</Title>\n<EntityList/>\n</LightBox>\n</Column>\n</TimeLateGui>\n",
       {"3 Warn time string \"abc\" is invalid. (Line #5)\n", "3 Late time string \"\" is invalid. (Line #6)\n",
        "3 Inactive time string \"-1:00:00\" is invalid. (Line #7)\n"},
       "H{V{A*1, B*1}*1}"},
      {"bad text sizes",
       "<TimeLateGui>\n<TextPointSize>12pt</TextPointSize>\n<TextPointSize> 12</TextPointSize>\n"
       "<TextPointSize>99999999999</TextPointSize>\n</TimeLateGui>\n",
       {"2 Text size \"12pt\" is invalid. (Line #2)\n", "2 Text size \" 12\" is invalid. (Line #3)\n",
        "2 Text size \"99999999999\" is invalid. (Line #4)\n"},
       "H{}"},
      {"light boxes without entity lists",
       "<TimeLateGui><Column><LightBox><Title>Lonely</Title></LightBox><LightBox/>"
       "<LightBox><Title></Title></LightBox></Column></TimeLateGui>",
       {"3 Light box \"Lonely\" has no entity list.\n", "3 Light box \"NO TITLE\" has no entity list.\n",
        "3 Light box \"\" has no entity list.\n"},
       "H{V{Lonely*1, No Title*1, No Title*1}*1}"},
      {"stretch texts",
       "<TimeLateGui><Column><Stretch>2</Stretch></Column><Column><Stretch>0x10</Stretch></Column>"
       "<Column><Stretch>010</Stretch><Row><Stretch>x</Stretch></Row></Column><Column><Stretch>-3</Stretch>"
       "</Column><Column><Stretch>99999999999999</Stretch></Column></TimeLateGui>",
       {}, "H{V{}*2, V{}*16, V{H{}*0}*8, V{}*0, V{}*255}"},
      {"another document element", "<Anything>" + lightBox + "</Anything>", {}, "H{V{A*1}*1}"},
      {"only columns make light boxes",
       "<TimeLateGui><LightBox><Title>Stray</Title></LightBox><Row><LightBox/></Row>"
       "<Column><Column/><Row><Row/><Column/><LightBox><Title>R</Title></LightBox></Row><Title>C</Title></Column>"
       "</TimeLateGui>",
       {"3 Light box \"R\" has no entity list.\n"}, "H{V{H{R*1}*1}*1}"},
  };
  // Every row goes through the same file name and a new dock, so a state left by one row cannot
  // reach the next.
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.what);
    const std::string path = file("t.tlml", row.text);
    ::testing::internal::CaptureStderr();
    // The file is read inside the constructor, so the capture has to surround this call.
    open(path);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(notices(), row.notices);
    EXPECT_EQ(layout(), row.layout);
    // The reader's problems under the file's name: on standard error and in the dock.
    std::string told = path + ":";
    bool any = false;
    for (const std::string& notice : row.notices)
    {
      // Cuts the digit and blank in front and the newline at the end. For "2 abc" with its newline
      // the size is 6, and three characters from position 2 give "abc".
      told += "\n  " + notice.substr(2, notice.size() - 3);
      any = true;
    }
    EXPECT_EQ(listed(), any ? told : std::string());
    // A file without problems writes nothing at all. Otherwise the dock's text appears once more
    // behind the plug-in's name, closed by a newline.
    EXPECT_EQ(err, any ? "Time Late Plug-in: " + told + "\n" : std::string());
  }

  // A file that cannot be read says why.
  const std::string missing = dir_ + "/missing.tlml";
  // The folder and the device exist and could be opened by some calls, so the reader has to look
  // at what kind of thing the path names, not just at whether opening fails.
  for (const auto& unread : {std::pair<std::string, std::string>{missing, "No such file"},
                             std::pair<std::string, std::string>{dir_, "It is a folder, not a file"},
                             std::pair<std::string, std::string>{"/dev/null", "It is a device, not a file"}})
  {
    const std::string& path = unread.first;
    SCOPED_TRACE(path);
    open(path);
    const std::string text = "Could not open file " + path + " for loading. " + unread.second + ".";
    EXPECT_EQ(notices(), Notices{"2 " + text + "\n"});
    // No splitter is built when nothing was read, but the empty area has to be there, because a
    // later load fills it.
    EXPECT_EQ(layout(), "");
    EXPECT_NE(area(), nullptr);
    // The list repeats the path as its heading even though the sentence below names it too.
    EXPECT_EQ(listed(), path + ":\n  " + text);
  }
}

// What is no file (a pipe no one writes to, a device, a socket, a folder) is refused by
// name at once by the reader of .tlml files, never waited on.
TEST(TimeLateFiles, WhatIsNoFileIsRefusedByNameAtOnce)
{
  // mkdtemp writes the folder's final name over the X characters, so the path has to be a writable
  // array.
  char dir[] = "/tmp/korv-tlml-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir))
  {
    // The read runs under a time limit, so a reader that waits on a pipe fails this test and does
    // not hang it.
    const std::string said = korvTest::withinASecond([&] {
      const TimeLate::ConfigReading reading = TimeLate::readTimeLateFile(thing.path, TimeLate::TimeLateSettings());
      // The first problem is the one that matters. The word "read" stands for a thing accepted as
      // a file and can never equal the refusal expected below.
      return reading.config.problems.empty() ? std::string("read") : reading.config.problems[0].text;
    });
    EXPECT_EQ("Could not open file " + thing.path + " for loading. It " + thing.refusal + ".\n", said) << thing.kind;
  }
  std::filesystem::remove_all(dir);
}

// A file of a great many repeated entities: each light box keeps one track of a
// name, the first few repeats are named and the rest counted in one line, and an
// unknown element repeated inside an entity list likewise.
TEST_F(TimeLateDialogTest, RepeatedEntitiesAreNamedAFewTimesThenCounted)
{
  platformLate("Ship 1", 10);
  // The first Ship 1 is no duplicate, which leaves 199,999 repeats: three are named and 199,996
  // counted. All 200,000 unknown elements are repeats of a fault, so three are named and 199,997
  // counted.
  const int repeats = 200000;
  std::string text = "<TimeLateGui><Column><LightBox><Title>A</Title><EntityList>\n";
  // One repeat takes 32 characters, so 40 for each is enough to build the text without growing it
  // on the way.
  text.reserve(static_cast<std::size_t>(repeats) * 40);
  for (int i = 0; i < repeats; ++i)
    text += "<Entity>Ship 1</Entity><Other/>\n";
  // Ship 2 comes after the repeats to show that the reading went on past them. Ship 1 in light box
  // B brings no notice, since duplicates are looked for within one light box.
  text += "<Entity>Ship 2</Entity>\n</EntityList></LightBox>\n<LightBox><Title>B</Title><EntityList>"
          "<Entity>Ship 1</Entity></EntityList></LightBox></Column></TimeLateGui>\n";
  ::testing::internal::CaptureStderr();
  open(file("many.tlml", text));
  const std::string err = ::testing::internal::GetCapturedStderr();
  const Notices expected = {"3 Ignoring unknown tag <Other> inside entity list. (Line #2)\n",
                            "2 Ignoring duplicate entity \"Ship 1\".\n",
                            "3 Ignoring unknown tag <Other> inside entity list. (Line #3)\n",
                            "2 Ignoring duplicate entity \"Ship 1\".\n",
                            "3 Ignoring unknown tag <Other> inside entity list. (Line #4)\n",
                            "2 Ignoring duplicate entity \"Ship 1\".\n",
                            "2 ... and 199,996 more duplicate entities ignored.\n",
                            "3 ... and 199,997 more unknown tags inside entity lists ignored.\n"};
  EXPECT_EQ(notices(), expected);
  // One line for the file's name and one for each notice, nine in all. On failure just the
  // beginning of the text is printed, because it could be hundreds of thousands of lines.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), static_cast<long>(expected.size()) + 1) << err.substr(0, 2000);
  // Light box A has one row for Ship 1 despite the repeats. No platform called Ship 2 exists,
  // which gives the row without data.
  EXPECT_EQ(allRows(), (Rows{"A: Ship 1\t0:00:10     | good | good", "A: Ship 2\tNo Data     | inactive | late",
                             "B: Ship 1\t0:00:10     | good | good"}));
}

TEST_F(TimeLateDialogTest, ColoursAndThresholdsApplyToTheColumnsAfterThem)
{
  for (const char* name : {"A", "B", "C"})
    platformLate(name, 100);
  // All three tracks are 100 s late. Column 1 comes before the settings and stays good. The
  // warning time of 90 s and its blue colour then hold for column 2, so B is warned about. Light
  // box 3 has its own late time of 99 s, which C has passed.
  open(tlml("<Column><LightBox><Title>1</Title><EntityList><Entity>A</Entity></EntityList></LightBox></Column>\n"
            "<WarnTime>0:01:30</WarnTime><WarnColor>#0000ff</WarnColor>\n"
            "<Column><LightBox><Title>2</Title><EntityList><Entity>B</Entity></EntityList></LightBox>\n"
            "<LightBox><Title>3</Title><WarnTime></WarnTime><LateTime>99</LateTime>\n"
            "<EntityList><Entity>C</Entity></EntityList></LightBox></Column>\n"));
  // An empty threshold does not read: warned about as a file-wide one is, and the
  // file-wide value holds.
  EXPECT_EQ(notices(), Notices{"3 Warn time string \"\" is invalid. (Line #5)\n"});
  EXPECT_EQ(allRows(), (Rows{"1: A\t0:01:40     | good | good", "2: B\t0:01:40     | #0000ff | #0000ff",
                             "3: C\t0:01:40     | late | late"}));
}

// Thresholds of a year or more are plain durations: they do not wrap at the end of
// the reference year (365 or 366 days and 10 s would wrap to 10 s in one of them).
TEST_F(TimeLateDialogTest, ThresholdsOfAYearOrMoreDoNotWrap)
{
  for (const char* name : {"A", "B", "C"})
    platformLate(name, 100);
  // The first two thresholds are 365 days and 366 days, each plus 10 s. Wrapped to 10 s, either
  // would make a track 100 s old late, so the good state proves the full duration. The third, 9000
  // hours, is 375 days written in hours, minutes and seconds.
  open(tlml("<Column><LightBox><Title>1</Title><LateTime>31536010</LateTime>\n"
            "<EntityList><Entity>A</Entity></EntityList></LightBox>\n"
            "<LightBox><Title>2</Title><LateTime>31622410</LateTime>\n"
            "<EntityList><Entity>B</Entity></EntityList></LightBox>\n"
            "<LightBox><Title>3</Title><WarnTime>9000:00:00</WarnTime>\n"
            "<EntityList><Entity>C</Entity></EntityList></LightBox></Column>\n"));
  EXPECT_EQ(notices(), Notices{});
  EXPECT_EQ(allRows(), (Rows{"1: A\t0:01:40     | good | good", "2: B\t0:01:40     | good | good",
                             "3: C\t0:01:40     | good | good"}));
}

TEST_F(TimeLateDialogTest, SortingByTimeLatePutsTracksWithoutDataLastAlsoAfterAReload)
{
  // With no threshold in the file the settings' defaults apply: 500 s counts as late and 5 s as
  // good.
  platformLate("Slow", 500);
  platformLate("Fast", 5);
  // Neither light box is in time order as written, and the tracks without data come first, so a
  // sort that did nothing could not pass.
  const std::string path =
      tlml("<Column><LightBox><Title>X</Title><EntityList><Entity>Nobody</Entity><Entity>Slow</Entity>"
           "<Entity>Fast</Entity></EntityList></LightBox><LightBox><Title>Y</Title><EntityList>"
           "<Entity>Ghost</Entity><Entity>Fast</Entity></EntityList></LightBox></Column>");
  open(path);
  const Rows fileOrder = {"X: Nobody\tNo Data     | inactive | late", "X: Slow\t0:08:20     | late | late",
                          "X: Fast\t0:00:05     | good | good", "Y: Ghost\tNo Data     | inactive | late",
                          "Y: Fast\t0:00:05     | good | good"};
  // Sorting works within a light box, so the boxes keep their places. Nobody and Ghost have no
  // time to compare and go behind even the latest track.
  const Rows byTime = {"X: Fast\t0:00:05     | good | good", "X: Slow\t0:08:20     | late | late",
                       "X: Nobody\tNo Data     | inactive | late", "Y: Fast\t0:00:05     | good | good",
                       "Y: Ghost\tNo Data     | inactive | late"};
  EXPECT_EQ(allRows(), fileOrder);

  QToolButton* sort = button("Sort By Time Late");
  // The button is used many times below, so its absence ends the test here.
  ASSERT_NE(sort, nullptr);
  EXPECT_TRUE(sort->isCheckable());
  EXPECT_FALSE(sort->isChecked());
  sort->click();
  EXPECT_EQ(allRows(), byTime);

  button("Reload Configuration File")->click();
  // The reload replaced the models, so the testers of the old ones are exchanged.
  watchModels();
  // The button belongs to the dock and not to the light boxes, so the pointer is still good after
  // the reload. Its checked state has to be applied to the new models, which the next comparison
  // shows.
  EXPECT_TRUE(sort->isChecked());
  EXPECT_EQ(allRows(), byTime);

  sort->click();
  // Unchecking restores the order of the file, so the sort must not have reordered the source
  // rows.
  EXPECT_EQ(allRows(), fileOrder);
}

TEST_F(TimeLateDialogTest, ReloadingStartsEveryTrackAgainAndKeepsWhatTheFileDoesNotSet)
{
  platformLate("Ship", 20);
  // The warning time of 10 s and the blue colour are set here and in no later file of this test,
  // so where they appear afterwards they were carried over.
  const std::string first = tlml("<WarnTime>10</WarnTime><WarnColor>#0000ff</WarnColor>\n"
                                 "<Column><LightBox><EntityList><Entity>Ship</Entity><Entity>Later</Entity>"
                                 "</EntityList></LightBox></Column>");
  open(first);
  EXPECT_EQ(allRows(), (Rows{"No Title: Ship\t0:00:20     | #0000ff | #0000ff",
                             "No Title: Later\tNo Data     | inactive | late"}));
  // The platform appears after the light box was built. The event hands its id over through a
  // pointer, so the id needs a variable of its own.
  std::uint64_t later = platformLate("Later", 1);
  manager_->listenToEvents(PIApplicationEvents_t(5), &later);
  // A track found through an event while the dock is open counts as unread, which shows as the
  // plus sign and the bold text.
  EXPECT_EQ(allRows()[1], "No Title: Later\t0:00:01     | good+ | good bold");

  // The same file again: new models, no unread marks.
  button("Reload Configuration File")->click();
  watchModels();
  // Now the platform exists when the light box is built, so the track is found at once and is not
  // marked.
  EXPECT_EQ(allRows()[1], "No Title: Later\t0:00:01     | good | good");

  // Another file without thresholds or colours keeps those read before.
  const std::string second = file("second.tlml", "<TimeLateGui><Column><LightBox><EntityList><Entity>Ship</Entity>"
                                                 "</EntityList></LightBox></Column></TimeLateGui>");
  // Set up before the click, because the click does not return until the file dialog has closed.
  // The lambda runs inside the dialog's own event loop.
  korvQt::testing::answerNextModal([=](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Load Time Late Plug-in XML Configuration");
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Time Late Plug-in Configurations (*.tlml)", "All Files (*)"}));
    // The name is typed into the line edit by its object name, which exists in Qt's own file
    // dialog and not in a native one.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(second));
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  button("Load Configuration File")->click();
  watchModels();
  // The track is 20 s late, past the 10 s of the first file, and blue as that file said: the
  // settings outlive the light boxes they were read with.
  EXPECT_EQ(allRows(), Rows{"No Title: Ship\t0:00:20     | #0000ff | #0000ff"});
  // What is remembered is the full path of the chosen file, not just its folder.
  EXPECT_EQ(korvQt::FileDialog::getRegistryDir(TimeLate::LAST_FILE_SETTING_NAME).toStdString(), second);

  // Cancelled: the light boxes stay.
  korvQt::testing::answerNextModal([](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); });
  button("Load Configuration File")->click();
  // A cancelled dialog must not clear the light boxes first and then find nothing to load.
  EXPECT_EQ(allRows(), Rows{"No Title: Ship\t0:00:20     | #0000ff | #0000ff"});
}

TEST_F(TimeLateDialogTest, MarkingAsReadClearsTheUnreadTracks)
{
  const std::string path = tlml("<Column><LightBox><EntityList><Entity>Late</Entity></EntityList></LightBox>"
                                "</Column>");
  open(path);
  // Created after the dock was opened, so the event below is what brings the track in, unread.
  std::uint64_t id = platformLate("Late", 3);
  manager_->listenToEvents(PIApplicationEvents_t(5), &id);
  EXPECT_EQ(allRows(), Rows{"No Title: Late\t0:00:03     | good+ | good bold"});
  button("Mark Tracks As Read")->click();
  // The mark goes but the track stays, with its time and its state.
  EXPECT_EQ(allRows(), Rows{"No Title: Late\t0:00:03     | good | good"});
}

TEST_F(TimeLateDialogTest, TheToolBarHasFourButtonsWithIconsAndTips)
{
  open(tlml(""));
  // Listed in the order in which the dock creates its buttons, which is the order findChildren
  // gives them back.
  const struct
  {
    const char* title;
    const char* description;
  } buttons[] = {{"Load Configuration File", "Load a new configuration file."},
                 {"Reload Configuration File", "Reload the current configuration file."},
                 {"Sort By Time Late", "Sort the track lists by time late, rather than by file order."},
                 {"Mark Tracks As Read", "Mark all newly discovered tracks as read."}};
  const auto all = dialog_->widget()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
  // The loop below indexes four buttons, so a different number has to stop the test first.
  ASSERT_EQ(all.size(), 4);
  for (int i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(buttons[i].title);
    QToolButton* b = all[i];
    EXPECT_EQ(b->toolTip().toStdString(), std::string("<strong>") + buttons[i].title +
                                              "<hotkey /></strong><div style=\"margin-left: 1em; margin-right: "
                                              "1em;\"><p>" + buttons[i].description + "</p></div>");
    EXPECT_TRUE(b->autoRaise());
    EXPECT_EQ(b->iconSize(), QSize(24, 24));
    EXPECT_FALSE(b->icon().isNull());
    // The image is 32 pixels wide and high and drawn at 24. For an icon without sizes, value
    // answers an invalid size, where an index would read past the end.
    EXPECT_EQ(b->icon().availableSizes().value(0), QSize(32, 32));
  }
}

TEST_F(TimeLateDialogTest, TheConfigurationFileNameIsExpandedAndTheLoadFolderRemembered)
{
  // Forgets the file an earlier test may have loaded through the dialog, since all tests of a run
  // share one settings folder.
  QSettings().clear();
  korvQt::testing::ScopedEnv home("KORV_LAGWATCH_DIR", dir_.c_str());
  file("env.tlml", "<TimeLateGui><Column><LightBox><Title>From env</Title></LightBox></Column></TimeLateGui>");
  // The dock is given the text with the variable still in it, so the expansion has to happen on
  // the way to opening the file.
  open("$(KORV_LAGWATCH_DIR)/env.tlml");
  EXPECT_EQ(layout(), "H{V{From env*1}*1}");
  EXPECT_EQ(notices(), Notices{"3 Light box \"From env\" has no entity list.\n"});
  // With the settings cleared the answer falls back to the home folder. A file named when the dock
  // is made is therefore not remembered, unlike one chosen with the load button.
  EXPECT_EQ(korvQt::FileDialog::getRegistryDir(TimeLate::LAST_FILE_SETTING_NAME).toStdString(),
            lagwatchTesting::homeDir());
}

TEST_F(TimeLateDialogTest, WithoutTheStyleSheetOnlyTheFontRuleIsApplied)
{
  // The dock looks for the style sheet when it is made, so the resources have to be gone before
  // open.
  qCleanupResources_TimeLate();
  open(tlml(""));
  // Registered again straight away, before anything is compared, because later tests in this
  // process need the style sheet and the icons.
  qInitResources_TimeLate();
  EXPECT_EQ(notices(), Notices{"3 Unable to find stylesheet \":/timelate/DarkTheme.stylesheet\".\n"});
  // A missing style sheet costs the dark theme and nothing else. The file sets no font, so this is
  // the default one.
  EXPECT_EQ(dialog_->widget()->styleSheet().toStdString(),
            "QWidget, QListView { font-size:10pt; font-family:\"Helvetica\"; }");
}

// examples/lagwatch, the file docs/lagwatch.md shows: every light box, threshold,
// colour and the font, without a notice.
TEST_F(TimeLateDialogTest, TheExampleFileReadsWithoutANotice)
{
  // At 100 s a track lies between the warning time of 60 s and the late time of 120 s, and past
  // the 30 s of the light box Air. One age thus shows both states.
  for (const char* name : {"Pilot Boat", "Tug 1", "Patrol 1", "VANGUARD 1", "Radar Site"})
    platformLate(name, 100);
  // tests/data of this plug-in lies four folders below the repository's top folder.
  TimeLate::TimeLateDialog& dialog = open(testData("../../../../examples/lagwatch/TimeLatePluginConfig.tlml"));
  EXPECT_EQ(notices(), Notices{});
  EXPECT_EQ(layout(), "H{V{Harbour traffic*1, H{Air*1, Satellites*1}*1}*2, V{Shore*1}*1}");
  // Warn at 60 s in the file's "gold", late at 0:02:00 (Air: at 30 s).
  const std::string rows[] = {"Harbour traffic: Pilot Boat\t0:01:40     | #ffd700 | #ffd700",
                              "Harbour traffic: Tug 1\t0:01:40     | #ffd700 | #ffd700",
                              "Air: Patrol 1\t0:01:40     | late | late",
                              "Satellites: VANGUARD 1\t0:01:40     | #ffd700 | #ffd700",
                              "Shore: Radar Site\t0:01:40     | #ffd700 | #ffd700"};
  EXPECT_EQ(allRows(), Rows(std::begin(rows), std::end(rows)));
  EXPECT_EQ(dialog.widget()->styleSheet().toStdString(),
            std::string(kDarkTheme) + "QWidget, QListView { font-size:11pt; font-family:\"DejaVu Sans\"; }");
}
}

namespace
{
// The dock as a person first sees it: shown on its own, events run.
void showAndSettle(TimeLate::TimeLateDialog& dialog)
{
  dialog.show();
  // Layouts and the sizes that depend on them settle through posted events and timers after the
  // show, so measuring straight away would see unfinished geometry.
  lagwatchTesting::pump(200);
}
}

// The dock opens large enough for what it shows: every name and time of every light
// box in full, without a horizontal scroll bar, and a load error in full.
TEST_F(TimeLateDialogTest, TheDockOpensLargeEnoughForItsLightBoxesAndItsProblems)
{
  // The longest name also gets a time, so its row is as wide as a name and a time together can
  // make it here.
  platformLate("Pilot Boat Harbour West", 10);
  open(tlml("<Column><LightBox><Title>Harbour traffic</Title><EntityList>"
            "<Entity>Pilot Boat Harbour West</Entity><Entity>Tug 1</Entity>"
            "<Entity>Pilot Boat</Entity><Entity>Ferry</Entity><Entity>Dredger</Entity></EntityList></LightBox>"
            "<Row><LightBox><Title>Air</Title><EntityList><Entity>Patrol Aircraft 1</Entity></EntityList></LightBox>"
            "<LightBox><Title>Satellites</Title><EntityList><Entity>VANGUARD 1</Entity></EntityList></LightBox>"
            "</Row></Column>\n"));
  showAndSettle(*dialog_);
  const std::vector<QListView*> lists = views();
  // One list for each light box, in the order Harbour traffic, Air, Satellites.
  ASSERT_EQ(3u, lists.size());
  for (QListView* list : lists)
  {
    SCOPED_TRACE(list->parentWidget()->findChild<QLabel*>()->text().toStdString());
    ASSERT_NE(nullptr, list->model());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    const QRect room = list->viewport()->rect();
    for (int r = 0; r < list->model()->rowCount(); ++r)
    {
      const QModelIndex index = list->model()->index(r, 0);
      const QRect shown = list->visualRect(index);
      // Both rectangles are in the viewport's coordinates. Containing the whole row means it is
      // cut neither at the side nor at the bottom.
      EXPECT_TRUE(room.contains(shown)) << "row " << r;
      // The row has at least the width its text asks for, so the text is not shortened.
      EXPECT_GE(shown.width(), list->sizeHintForIndex(index).width()) << r;
    }
    const QLabel* title = list->parentWidget()->findChild<QLabel*>();
    EXPECT_GE(title->width(), title->sizeHint().width());
  }

  // A file that is no XML: the two lines of the error, in full.
  open(file("bad.tlml", "<TimeLateGui><Column></TimeLateGui>\n"));
  showAndSettle(*dialog_);
  QLabel* problems = dialog_->problemsLabel();
  ASSERT_NE(nullptr, problems);
  ASSERT_TRUE(problems->isVisible());
  // The label may wrap its text, so the height it needs depends on the width it was given.
  EXPECT_GE(problems->height(), problems->heightForWidth(problems->width()));
  // Wide enough for the parser's message on one line. The two blanks in front are the indent the
  // list puts before a problem.
  EXPECT_GE(problems->width(), problems->fontMetrics().horizontalAdvance(
                                   QStringLiteral("  XML syntax error: mismatched tag (Line #1).")));
}

// A large file is read under the host's progress dialog, which tells how far the
// reading is; a reading cancelled there (by the person, or by the end of the run)
// keeps nothing of the file, and the person is told where it stopped.
TEST_F(TimeLateDialogTest, ALargeFileIsReadUnderAProgressDialogThatCancelsIt)
{
  platform("Ship 1");
  korvStandin::GuiFamily& gui = *host().family<korvStandin::GuiFamily>();
  korvStandin::WidgetDriver driver(gui.widgets());
  // Counts the progress dialog's calls in the host's journal from a given entry on, so a later
  // part of the test can leave out what came before.
  const auto asked = [this](std::size_t from) { return journal().countWithId(PI_GUI_PROGRESS_DIALOG, from); };
  const std::string small = tlml("<Column><LightBox><Title>A</Title><EntityList><Entity>Ship 1</Entity>"
                                 "</EntityList></LightBox></Column>\n");
  open(small);
  EXPECT_EQ(asked(0), 0u) << "a small file shows no dialog";
  EXPECT_EQ(layout(), "H{V{A*1}*1}");

  // Large from 100 kB on here; a file of about 1.4 MB.
  PluginUtils::LoadProgress::setLargeFileBytes(100 * 1000);
  std::string text = "<TimeLateGui><Column><LightBox><Title>All</Title><EntityList>\n";
  for (int i = 0; i < 50000; ++i)
    text += "<Entity>Ship " + std::to_string(i) + "</Entity>\n";
  text += "</EntityList></LightBox></Column></TimeLateGui>\n";
  const std::string large = file("large.tlml", text);
  // Formatted as the dialog does it, with one decimal: about 1.39 million bytes give "1.4".
  const std::string megabytes = korvCore::realText(static_cast<double>(text.size()) / 1.0e6, 'f', 1);
  for (const char* way : {"the person's Cancel", "the end of the run"})
  {
    SCOPED_TRACE(way);
    std::vector<int> values;
    // The query and the progress handler hold references to the locals of this pass, so both are
    // removed after the read, before the pass ends.
    bool ending = false;
    host().setRunEndingQuery([&ending] { return ending; });
    gui.setProgressEvents([&](void* progress) {
      const korvStandin::Widget& w = *driver.widget(progress);
      EXPECT_FALSE(w.hidden);
      EXPECT_EQ(w.text, "Time Late Plug-in");
      EXPECT_EQ(w.label, "Reading large.tlml (" + megabytes + " MB)...");
      values.push_back(w.progress);
      // The third report is far enough in to prove that reading had started, and early enough that
      // most of the file is still unread.
      if (values.size() == 3)
      {
        if (std::string(way) == "the end of the run")
          ending = true;
        else
          EXPECT_TRUE(driver.cancelProgress(progress)) << driver.lastError();
      }
    });
    ::testing::internal::CaptureStderr();
    // Returns once the reading has stopped. The handler above runs while this call is under way.
    open(large);
    const std::string err = ::testing::internal::GetCapturedStderr();
    gui.setProgressEvents(nullptr);
    host().setRunEndingQuery(nullptr);

    // Counted in kibibytes: 0 as it opens, then on by a quarter megabyte or more.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 0);
    // A quarter megabyte is 256 kibibytes. The whole file is about 1356, so a reading that ignored
    // the cancel would go on to report more than three values.
    EXPECT_GE(values[1], 256);
    EXPECT_GE(values[2], values[1] + 256);
    EXPECT_TRUE(driver.findAll(nullptr, korvStandin::WidgetKind::ProgressDialog).empty()) << "the dialog went";
    EXPECT_EQ(layout(), "") << "nothing of the file is used";
    const Notices told = notices();
    ASSERT_EQ(told.size(), 1u);
    // Ends at the decimal point: the exact amount depends on the size of the reader's pieces, but
    // at the third report it is still below one megabyte.
    const std::string sentence = "Loading of " + large + " was cancelled after 0.";
    // A position of 0 means that the notice begins with this text.
    EXPECT_EQ(told[0].find("3 " + sentence), 0u) << told[0];
    EXPECT_NE(told[0].find(" of " + megabytes + " MB ("), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("%): nothing of the file is used.\n"), std::string::npos) << told[0];
    EXPECT_NE(listed().find(sentence), std::string::npos) << listed();
    EXPECT_NE(err.find(sentence), std::string::npos) << err;
  }

  // Not cancelled, a file read under the dialog is used whole (large from 1 byte on).
  PluginUtils::LoadProgress::setLargeFileBytes(1);
  // Marks the end of the journal so far, so that only calls made by the next open are counted.
  const std::size_t from = journal().entries().size();
  open(small);
  // The limit is shared by the whole process and would outlast this test, so it is set once more
  // before anything is compared.
  PluginUtils::LoadProgress::setLargeFileBytes(0);
  EXPECT_GT(asked(from), 0u);
  EXPECT_EQ(layout(), "H{V{A*1}*1}");
  EXPECT_EQ(notices(), Notices{});
}

// A stream that counts the bytes read from it: what the parser pulled.
class CountingBuffer : public std::stringbuf
{
public:
  explicit CountingBuffer(const std::string& text) : std::stringbuf(text, std::ios::in) {}
  // Adds up over the buffer's whole life, so each reading measured gets a buffer of its own.
  std::size_t pulled = 0;

protected:
  // A block read through istream's read arrives here. The last block can be short, so what was
  // delivered is counted and not what was asked for.
  std::streamsize xsgetn(char* to, std::streamsize count) override
  {
    const std::streamsize got = std::stringbuf::xsgetn(to, count);
    pulled += static_cast<std::size_t>(got);
    return got;
  }
  int_type uflow() override
  {
    const int_type c = std::stringbuf::uflow();
    // The end of the text is no byte and adds nothing.
    pulled += traits_type::eq_int_type(c, traits_type::eof()) ? 0 : 1;
    return c;
  }
};

// Told to stop (Cancel, or the end of the run) at the third report of its progress,
// the reading stops there: the parser reads no more of the file, and nothing of it is
// kept.
TEST(TimeLateConfigReading, AReadingToldToStopReadsNoFurther)
{
  std::string text = "<TimeLateGui><Column><LightBox><Title>All</Title><EntityList>\n";
  for (int i = 0; i < 50000; ++i)
    text += "<Entity>Ship " + std::to_string(i) + "</Entity>\n";
  text += "</EntityList></LightBox></Column></TimeLateGui>\n";
  CountingBuffer buffer(text);
  std::istream in(&buffer);
  TimeLate::TimeLateConfig config;
  std::string error;
  bool stopped = false;
  std::vector<std::uint64_t> asked;
  const bool read = TimeLate::readTimeLateConfig(
      in, config, error,
      [&asked](std::uint64_t bytesRead) {
        asked.push_back(bytesRead);
        // The report is stored before the size is compared, so the first two calls answer true and
        // the third answers false.
        return asked.size() < 3;
      },
      &stopped);
  // A reading that was stopped fails like a bad file does. The separate flag is what tells the two
  // apart.
  EXPECT_FALSE(read);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(config.columns.empty());
  EXPECT_EQ(asked.size(), 3u) << "asked again after it was told to stop";
  // The count in the last report equals what left the buffer, so no further piece was fetched
  // after the answer.
  EXPECT_EQ(asked.at(2), buffer.pulled);
  // Less than a twentieth of the file, about 69 kB of 1.39 MB, so the question has to be asked
  // every few pieces and not just at large steps.
  EXPECT_LT(buffer.pulled * 20, text.size()) << buffer.pulled << " of " << text.size() << " bytes read";

  // Never told to stop, the same file is read whole.
  CountingBuffer whole(text);
  std::istream all(&whole);
  // Set to true beforehand, so that false afterwards proves the reader writes the flag also when
  // it was not stopped.
  stopped = true;
  EXPECT_TRUE(TimeLate::readTimeLateConfig(all, config, error, [](std::uint64_t) { return true; }, &stopped)) << error;
  EXPECT_FALSE(stopped);
  // Equality also shows that no byte was read twice.
  EXPECT_EQ(whole.pulled, text.size());
  ASSERT_EQ(config.columns.size(), 1u);
}
