/*
 * Exercises the static file dialog helpers against Qt's own, non-native QFileDialog and the real
 * QSettings. Because each dialog call blocks, a test first queues an answer with choose() or
 * cancel(), then calls the helper, then checks the returned path and the path remembered under its
 * key. The fixture clears QSettings and creates three files before each test, so remembered paths
 * and key counts start from nothing.
 */
#include "qtutils/FileDialog.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

namespace
{
using korvQt::FileDialog;
using korvQt::testing::ScopedEnv;

// Every test starts from empty settings and a folder of files.
class FileDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    QSettings().clear();
    ASSERT_TRUE(folder_.isValid());
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
    {
      // The files stay empty and are closed when `file` goes out of scope. They have to exist
      // because the load dialogs are asked to pick them.
      QFile file(path(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }

  QString path(const QString& name) const { return folder_.path() + "/" + name; }

  QTemporaryDir folder_;
};

// Chooses `typed` in the next file dialog (what a user types in its name field),
// after going to `directory` when that is not empty.
void choose(const QString& typed, QString* startDirectory = nullptr, QString* nameFilter = nullptr,
            const QString& directory = QString())
{
  // The lambda runs after choose() has returned, so it captures by value. The pointers are copied
  // too: the strings they point to must live until the dialog call is over.
  korvQt::testing::answerNextModal([=](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Read before setDirectory() below, so it reports where the helper opened the dialog and not
    // where the test moved it.
    if (startDirectory != nullptr)
      *startDirectory = dialog->directory().absolutePath();
    if (nameFilter != nullptr)
      *nameFilter = dialog->selectedNameFilter();
    if (!directory.isEmpty())
      dialog->setDirectory(directory);
    // The name field looked up next belongs to Qt's own dialog. A native one would not have it as
    // a child widget.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(typed);
    QMetaObject::invokeMethod(dialog, "accept");  // QFileDialog::accept, protected
  });
}

void cancel(QString* nameFilter = nullptr)
{
  korvQt::testing::answerNextModal([=](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    if (nameFilter != nullptr)
      *nameFilter = dialog->selectedNameFilter();
    dialog->reject();
  });
}

TEST(FileDialogFilters, FoxFiltersBecomeQtFilters)
{
  struct Case
  {
    const char* fox;
    const char* qt;
  };
  // In the first case the newline turns into ";;" and the commas between patterns into single
  // spaces, whether or not a space followed them. The other cases show that empty lines vanish,
  // and that a comma in the description is dropped as well: "Text, CSV" becomes "Text CSV".
  const Case cases[] = {
    {"Images (*.png, *.jpg,*.gif)\nAll Files (*)", "Images (*.png *.jpg *.gif);;All Files (*)"},
    {"", ""},
    {"Text (*.txt)\n\nAll Files (*)\n", "Text (*.txt);;All Files (*)"},
    {"Text, CSV (*.txt)", "Text CSV (*.txt)"},
    {"Time Late Plug-in Configurations (*.tlml)\nAll Files (*)",
     "Time Late Plug-in Configurations (*.tlml);;All Files (*)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileDialog::foxToQtFilter(c.fox), c.qt) << c.fox;
  EXPECT_EQ(FileDialog::getFileDialogDefaultOptions(), QFileDialog::Options(QFileDialog::DontUseNativeDialog));
}

TEST_F(FileDialogTest, RemembersUnderThePrivatePrefix)
{
  ScopedEnv korvidHome("KORVID_HOME", "/data/korvid");
  // The variable is expanded when the path is stored, as the raw QSettings value below shows. The
  // last argument, false, keeps a path that is already there, while true replaces it.
  FileDialog::setRegistryDir("k", "$(KORVID_HOME)", false);
  EXPECT_EQ(FileDialog::getRegistryDir("k"), "/data/korvid");
  EXPECT_EQ(QSettings().value("Private/k").toString(), "/data/korvid");

  FileDialog::setRegistryDir("k", "/elsewhere", false);
  EXPECT_EQ(FileDialog::getRegistryDir("k"), "/data/korvid");
  FileDialog::setRegistryDir("k", "/elsewhere", true);
  EXPECT_EQ(FileDialog::getRegistryDir("k"), "/elsewhere");

  // The prefix is added even to a key that already starts with it, which gives
  // "Private/Private/x".
  FileDialog::setRegistryDir("Private/x", "/x", false);
  EXPECT_EQ(QSettings().value("Private/Private/x").toString(), "/x");

  FileDialog::setRegistryDir("", "/nowhere", true);
  EXPECT_EQ(FileDialog::getRegistryDir(""), "");
  // The two keys are "Private/k" and "Private/Private/x". The empty key has added none.
  EXPECT_EQ(QSettings().allKeys().size(), 2);
}

TEST_F(FileDialogTest, LoadFileStartsWhereTheUserWasAndRemembersTheChoice)
{
  // The remembered path is a file, and the dialog is expected to open in the folder that holds it.
  FileDialog::setRegistryDir("Private/LastDir", path("a.txt"), true);
  QString start;
  choose(path("b.txt"), &start);
  const QString chosen = FileDialog::loadFile(nullptr, "Load", "Private/LastDir", "Text (*.txt)\nAll Files (*)");
  EXPECT_EQ(chosen, path("b.txt"));
  EXPECT_EQ(start, folder_.path());
  EXPECT_EQ(FileDialog::getRegistryDir("Private/LastDir"), path("b.txt"));
}

TEST_F(FileDialogTest, ACancelledChooserKeepsTheOldPath)
{
  FileDialog::setRegistryDir("k", path("a.txt"), true);
  // Cancelling gives an empty string, which must not overwrite the remembered path.
  cancel();
  EXPECT_EQ(FileDialog::loadFile(nullptr, "Load", "k", "All Files (*)"), "");
  EXPECT_EQ(FileDialog::getRegistryDir("k"), path("a.txt"));
}

TEST_F(FileDialogTest, LoadFilesRemembersTheFirst)
{
  // Several names are typed as quoted strings separated by spaces. They are relative and nothing
  // is remembered under "many" yet, so the dialog must first be moved to the test folder.
  choose("\"c.txt\" \"a.txt\" \"b.txt\"", nullptr, nullptr, folder_.path());
  const QStringList chosen = FileDialog::loadFiles(nullptr, "Load", "many", "Text (*.txt)");
  ASSERT_EQ(chosen.size(), 3);
  EXPECT_TRUE(chosen.contains(path("a.txt")));
  // Compared with the first returned path instead of a fixed name, so the test does not depend on
  // the order in which the dialog lists the files.
  EXPECT_EQ(FileDialog::getRegistryDir("many"), chosen.first());
}

TEST_F(FileDialogTest, SaveFilePreselectsTheFilterOfTheRememberedExtension)
{
  // The extension is in capitals and its filter is second in the list. Neither a case-sensitive
  // match nor the default first filter would pass.
  FileDialog::setRegistryDir("save", path("report.TXT"), true);
  QString filter;
  cancel(&filter);
  FileDialog::saveFile(nullptr, "Save", "save", "All Files (*)\nText (*.txt)\nCSV (*.csv)");
  EXPECT_EQ(filter, "Text (*.txt)");

  choose(path("new.csv"), nullptr, &filter);
  // The remembered path still ends in .TXT, as the first dialog was cancelled. The filter passed
  // in by the caller must win over that extension.
  QString selected = "CSV (*.csv)";
  EXPECT_EQ(FileDialog::saveFile(nullptr, "Save", "save", "Text (*.txt)\nCSV (*.csv)", &selected), path("new.csv"));
  EXPECT_EQ(filter, "CSV (*.csv)");
  EXPECT_EQ(FileDialog::getRegistryDir("save"), path("new.csv"));
}

TEST_F(FileDialogTest, FindDirectoryRemembersTheFolder)
{
  ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
  choose(path("sub"));
  EXPECT_EQ(FileDialog::findDirectory(nullptr, "Folder", "dir"), path("sub"));
  EXPECT_EQ(FileDialog::getRegistryDir("dir"), path("sub"));
}

TEST_F(FileDialogTest, AnEmptyKeyRemembersNothing)
{
  // The dialog works as usual and returns the choice; without a key only the remembering is
  // skipped.
  choose(path("a.txt"));
  EXPECT_EQ(FileDialog::loadFile(nullptr, "Load", "", "All Files (*)"), path("a.txt"));
  EXPECT_TRUE(QSettings().allKeys().isEmpty());
}
}
