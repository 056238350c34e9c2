// The overlay editor dialog driven through the stand-in's widgets: the shape list,
// adding, selecting, renaming and deleting shapes, units, help, centring the view,
// the mouse-control refresh on the virtual clock, attaching the overlay, and the line
// under each shape panel's point editor.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataServices.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIGuiServices.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "core/Calculations.h"
#include "core/tests/NotAFile.h"
#include "core/tests/ScopedEnv.h"
#include "core/Constants.h"
#include "plugins/shapewright/AnnotationShape.h"
#include "plugins/shapewright/SelectExistingGOGDialog.h"
#include "plugins/shapewright/AttachedGogGui.h"
#include "plugins/shapewright/CylinderGui.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/FreeDrawShape.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/OverlayEditorDialog.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/RectangleShape.h"
#include "plugins/shapewright/ShapeRegistry.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "gog/CPGOGFile.h"
#include "gog/GOGFileLoader.h"
#include "gog/tests/GogSameShape.h"
#include "pluginutils/PUDrawPoint.h"
#include "pluginutils/LoadProgress.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/notify/korvNotify.h"
#include "core/tests/FileSizeLimit.h"
// Last: FOX's headers define macros (PI, TRUE) that the headers above must not see.
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using OverlayEditor::OverlayEditorDialog;
using OverlayEditor::PolygonShape;
using OverlayEditor::Shape;
using swTest::kDegToRad;

// The shape menu's entries after "Add", in the registry's order.
enum MenuEntry
{
  FREE_DRAW = 1,
  TEXT,
  LINE,
  POLYGON,
  RECTANGLE,
  TRIANGLE,
  CIRCLE,
};

class OverlayEditorDialogTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
    overlay_.reset(new OverlayEditor::Overlay);
    registry_.reset(new OverlayEditor::ShapeRegistry);
    const OverlayEditor::Preferences& p = *prefs_;
    registry_->addPrototype(OverlayEditor::FreeDrawShape(p));
    registry_->addPrototype(OverlayEditor::AnnotationShape(p));
    registry_->addPrototype(PolygonShape(p, PolygonShape::LINE));
    registry_->addPrototype(PolygonShape(p, PolygonShape::POLYGON));
    registry_->addPrototype(OverlayEditor::RectangleShape(p, OverlayEditor::RectangleShape::RECTANGLE));
    registry_->addPrototype(OverlayEditor::RectangleShape(p, OverlayEditor::RectangleShape::TRIANGLE));
    for (unsigned int s = OverlayEditor::CylinderShape::CIRCLE; s <= OverlayEditor::CylinderShape::CONE; ++s)
      registry_->addPrototype(OverlayEditor::CylinderShape(p, static_cast<OverlayEditor::CylinderShape::Subtype>(s)));
    dialog_ = new OverlayEditorDialog(prefs_.get(), &manager(), overlay_.get(), registry_->getShapes());
    dialog_->show();
  }
  void TearDown() override
  {
    delete dialog_;
    dialog_ = nullptr;
    overlay_.reset();
    registry_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }

  static void* handle(PIGUI::PIWindow* widget) { return widget->hostObject; }
  const korvStandin::Widget& widget(PIGUI::PIWindow* w) { return *driver().widget(handle(w)); }
  bool enabled(PIGUI::PIWindow* w) { return widget(w).enabled; }
  bool checked(PIGUI::PIWindow* w) { return widget(w).checked; }
  void* button(const std::string& text)
  {
    return driver().find(handle(dialog_), korvStandin::WidgetKind::PushButton, text);
  }
  // Adds a shape through the shape menu.
  void add(int entry) { ASSERT_TRUE(driver().choose(handle(dialog_->shapeMenu()), entry)) << driver().lastError(); }
  std::vector<std::string> rows()
  {
    std::vector<std::string> out;
    for (const auto& row : widget(dialog_->shapeList()).rows)
      out.push_back(row.text);
    return out;
  }
  std::vector<int> selectedRows()
  {
    std::vector<int> out;
    const auto& list = widget(dialog_->shapeList());
    for (std::size_t i = 0; i < list.rows.size(); ++i)
    {
      if (list.rows[i].selected)
        out.push_back(static_cast<int>(i));
    }
    return out;
  }
  korvStandin::TimeoutSchedule& timeouts() { return host().family<korvStandin::CommonCoreFamily>()->timeouts(); }
  // Moves the virtual clock on and fires what fell due.
  void wait(double seconds)
  {
    clock().advance(seconds);
    host().family<korvStandin::CommonCoreFamily>()->runDueTimeouts();
  }
  korvStandin::Camera& camera() { return display().views().camera(display().currentViewport()); }
  // A line through two points (degrees), added to the overlay and the list.
  Shape* line(double lat1, double lon1, double lat2, double lon2)
  {
    auto* shape = new PolygonShape(*prefs_, PolygonShape::LINE);
    shape->setPointAtIndex(0, korvCore::Vec3(lat1 * kDegToRad, lon1 * kDegToRad, 0.0));
    shape->setPointAtIndex(1, korvCore::Vec3(lat2 * kDegToRad, lon2 * kDegToRad, 0.0));
    shape->setName("line");
    overlay_->addShape(shape);
    dialog_->setCurrentShapes(overlay_->shapes());
    return shape;
  }

  // A platform with a point now, in radians and metres; its id.
  unsigned long platformAt(const std::string& name, const korvCore::Vec3& position, const korvCore::Vec3& orientation)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    korvStandin::PlatformData data{header, {}};
    PIData::PIPlatformPoint point;
    point.position = PIData::PIPoint{position.lat(), position.lon(), position.alt()};
    point.orientation = PIData::PIPoint{orientation.x(), orientation.y(), orientation.z()};
    point.time = 0.0;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    data.points.add(point);
    return static_cast<unsigned long>(scenario().create(0, data));
  }
  // The scenario's reference platforms.
  std::vector<unsigned long> references() { return scenario().findAllByName(std::nullopt, "GOG Reference Point"); }
  korvStandin::FileDialogs& fileDialogs() { return host().family<korvStandin::CommonViewFamily>()->fileDialogs(); }
  const korvStandin::GogOverlay* hostGog(void* handle) { return display().gogs().find(handle); }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<OverlayEditor::Overlay> overlay_;
  std::unique_ptr<OverlayEditor::ShapeRegistry> registry_;
  OverlayEditorDialog* dialog_ = nullptr;
};

TEST_F(OverlayEditorDialogTest, AnEmptyOverlayLeavesOnlyAddingAndFilesEnabled)
{
  EXPECT_EQ("Overlay Editor", driver().widget(handle(dialog_))->text);
  EXPECT_TRUE(rows().empty());
  for (PIGUI::PIWindow* w : std::vector<PIGUI::PIWindow*>{dialog_->centerButton(), dialog_->deleteButton(),
                                                          dialog_->deleteAllButton(), dialog_->nameField(),
                                                          dialog_->editButton(), dialog_->stopButton(),
                                                          dialog_->saveButton()})
    EXPECT_FALSE(enabled(w)) << widget(w).text;
  EXPECT_FALSE(checked(dialog_->editButton()));
  EXPECT_FALSE(checked(dialog_->stopButton()));
  EXPECT_EQ(nullptr, dialog_->currentShape());
  // The shape menu: "Add", then the prototypes in order.
  const auto& menu = widget(dialog_->shapeMenu()).choices;
  ASSERT_EQ(16u, menu.size());
  EXPECT_EQ("Add", menu[0]);
  EXPECT_EQ("Free Draw", menu[1]);
  EXPECT_EQ("Circle", menu[CIRCLE]);
  EXPECT_EQ("Cone", menu[15]);
  // "Add" adds nothing.
  add(0);
  EXPECT_TRUE(rows().empty());
}

TEST_F(OverlayEditorDialogTest, AddedShapesShareOneCounterAndGetTheirToolActive)
{
  const int entries[] = {CIRCLE, LINE, CIRCLE};
  const char* names[] = {"Circle 1", "Line 2", "Circle 3"};
  for (int i = 0; i < 3; ++i)
  {
    add(entries[i]);
    ASSERT_EQ(static_cast<std::size_t>(i + 1), rows().size());
    EXPECT_EQ(names[i], rows().back());
    EXPECT_EQ(std::vector<int>{i}, selectedRows());
    Shape* shape = dialog_->currentShape();
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(names[i], shape->name());
    EXPECT_EQ(overlay_->shapes().back(), shape);
    EXPECT_EQ(shape->mouseTool(), manager().currentMouseTool());
    EXPECT_TRUE(manager().isActive());
    EXPECT_EQ(0, widget(dialog_->shapeMenu()).current);  // back at "Add"
    EXPECT_EQ(names[i], widget(dialog_->nameField()).valueText);
    EXPECT_TRUE(enabled(dialog_->nameField()));
    EXPECT_TRUE(checked(dialog_->editButton()));
    EXPECT_FALSE(checked(dialog_->stopButton()));
  }
  EXPECT_TRUE(enabled(dialog_->centerButton()));
  EXPECT_TRUE(enabled(dialog_->deleteButton()));
  EXPECT_TRUE(enabled(dialog_->deleteAllButton()));

  // A name the overlay holds is skipped; renaming is not checked for uniqueness.
  ASSERT_TRUE(driver().typeText(handle(dialog_->nameField()), "Circle 4"));
  EXPECT_EQ("Circle 4", rows()[2]);
  add(CIRCLE);
  EXPECT_EQ("Circle 5", rows().back());
}

TEST_F(OverlayEditorDialogTest, TwoSelectedRowsLeaveNoCurrentShapeAndDeleteRemovesBoth)
{
  add(CIRCLE);
  add(LINE);
  add(POLYGON);
  ASSERT_TRUE(driver().selectRow(handle(dialog_->shapeList()), 0));
  EXPECT_EQ("Circle 1", dialog_->currentShape()->name());
  ASSERT_TRUE(driver().selectRow(handle(dialog_->shapeList()), 2, true));
  EXPECT_EQ(nullptr, dialog_->currentShape());
  EXPECT_EQ("", widget(dialog_->nameField()).valueText);
  EXPECT_FALSE(enabled(dialog_->nameField()));
  EXPECT_TRUE(widget(dialog_->shapePanelFrame()).children.empty());

  ASSERT_TRUE(driver().click(handle(dialog_->deleteButton())));
  EXPECT_EQ(std::vector<std::string>{"Line 2"}, rows());
  ASSERT_EQ(1u, overlay_->shapes().size());
  EXPECT_EQ("Line 2", overlay_->shapes()[0]->name());
  EXPECT_FALSE(enabled(dialog_->deleteButton()));
  EXPECT_FALSE(enabled(dialog_->centerButton()));
  EXPECT_TRUE(enabled(dialog_->deleteAllButton()));
  EXPECT_FALSE(manager().isValid());
}

TEST_F(OverlayEditorDialogTest, AUnitsChangeRefillsTheCurrentPanelAtOnce)
{
  add(CIRCLE);
  std::vector<void*> fields = driver().findAll(handle(dialog_->shapePanelFrame()), korvStandin::WidgetKind::TextField);
  ASSERT_FALSE(fields.empty());
  auto texts = [&] {
    std::vector<std::string> out;
    for (void* f : fields)
      out.push_back(driver().widget(f)->valueText);
    return out;
  };
  const std::vector<std::string> before = texts();
  // The LLA menu: "rad" is its first entry.
  const std::vector<void*> menus = driver().findAll(handle(dialog_), korvStandin::WidgetKind::OptionMenu);
  void* lla = nullptr;
  for (void* m : menus)
  {
    if (!driver().widget(m)->choices.empty() && driver().widget(m)->choices[0] == "rad" &&
        driver().widget(m)->choices.size() == 4)
      lla = m;
  }
  ASSERT_NE(nullptr, lla);
  ASSERT_TRUE(driver().choose(lla, 0));
  EXPECT_EQ(UTILS::UNITS_RADIANS, prefs_->geodeticUnits());
  EXPECT_NE(before, texts());
}

// Help without its document says so on stderr and, in a box over the editor, where the
// document was looked for; nothing is started.
TEST_F(OverlayEditorDialogTest, HelpWithoutItsDocumentSaysWhereItWasLookedFor)
{
  const std::string empty = std::filesystem::temp_directory_path().string() + "/korv-no-help";
  const struct
  {
    const char* dir;  // null: not set
    std::string notice, box;
  } cases[] = {
      {nullptr, "Could not find Overlay Editor Documentation.",
       "Could not find Overlay Editor Documentation: KORVID_DIR is not set. Help is looked for in "
       "$KORVID_DIR/doc/KORVID/Overlay_Editor_Plugin.pdf."},
      {empty.c_str(),
       "Error Loading Overlay Editor Documentation at file://" + empty +
           "/doc/KORVID/Overlay_Editor_Plugin.pdf : no such file (KORVID_DIR is " + empty + ")",
       "Could not open Overlay Editor Documentation at " + empty +
           "/doc/KORVID/Overlay_Editor_Plugin.pdf: no such file (KORVID_DIR is " + empty + ")."},
  };
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.dir != nullptr ? c.dir : "unset");
    const korvTest::ScopedEnv dir("KORVID_DIR", c.dir);
    const std::size_t shown = boxes.size();
    korvNotify::CaptureSink sink;
    ASSERT_TRUE(driver().click(button("Help...\tLaunch the user manual")));
    const auto messages = sink.messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[0].severity);
    EXPECT_EQ(c.notice, messages[0].text);
    ASSERT_EQ(shown + 1, boxes.size());
    EXPECT_EQ("Overlay Editor", boxes.back().title);
    EXPECT_EQ(c.box, boxes.back().message);
    EXPECT_EQ(handle(dialog_), boxes.back().parent);
  }
}

TEST_F(OverlayEditorDialogTest, CentringLooksStraightDownFromTheBoxDiagonalWithinItsLimits)
{
  const auto rows = swTest::fixtureRows("center_ranges.txt");
  ASSERT_GE(rows.size(), 5u);
  for (const auto& row : rows)
  {
    ASSERT_EQ(6u, row.size());
    const double lat1 = swTest::number(row[1]), lon1 = swTest::number(row[2]), lat2 = swTest::number(row[3]),
                 lon2 = swTest::number(row[4]), distance = swTest::number(row[5]);
    dialog_->onCmdClear(nullptr, nullptr);
    line(lat1, lon1, lat2, lon2);
    ASSERT_TRUE(driver().selectRow(handle(dialog_->shapeList()), 0));
    ASSERT_TRUE(driver().click(handle(dialog_->centerButton())));
    const double expected = std::min(std::max(distance, 5000.0), 7000000.0);
    // Sodano's inverse agrees with GeodSolve within 5e-8 of the distance plus 1 mm.
    EXPECT_NEAR(expected, camera().range, 5e-8 * distance + 1e-3) << row[0];
    EXPECT_NEAR((lat1 + lat2) / 2 * kDegToRad, camera().latitude, 1e-12) << row[0];
    EXPECT_NEAR((lon1 + lon2) / 2 * kDegToRad, camera().longitude, 1e-12) << row[0];
    EXPECT_EQ(0.0, camera().azimuth);
    EXPECT_DOUBLE_EQ(std::acos(0.0), camera().elevation);
  }
  // A point-sized shape.
  dialog_->onCmdClear(nullptr, nullptr);
  line(34.1, -117.2, 34.1, -117.2);
  ASSERT_TRUE(driver().selectRow(handle(dialog_->shapeList()), 0));
  ASSERT_TRUE(driver().click(handle(dialog_->centerButton())));
  EXPECT_EQ(5000.0, camera().range);
}

TEST_F(OverlayEditorDialogTest, TheMouseControlsRefreshAboutOnceASecondWithOneTimeoutPending)
{
  EXPECT_EQ(0u, timeouts().pendingCount());  // no tool: no refresh
  add(CIRCLE);
  ASSERT_EQ(1u, timeouts().pendingCount());
  void* first = dialog_->pendingTimeout();
  ASSERT_NE(nullptr, first);
  // Handlers refresh too, without a second timeout.
  add(LINE);
  ASSERT_TRUE(driver().click(handle(dialog_->stopButton())));
  ASSERT_TRUE(driver().click(handle(dialog_->editButton())));
  EXPECT_EQ(1u, timeouts().pendingCount());
  EXPECT_EQ(first, dialog_->pendingTimeout());

  // The tool finished on its own: the next refresh shows it and re-installs the shape's
  // tool, inactive.
  manager().clearMouseTool();
  wait(0.5);
  EXPECT_TRUE(checked(dialog_->editButton()));
  wait(0.5);
  EXPECT_FALSE(checked(dialog_->editButton()));
  EXPECT_TRUE(checked(dialog_->stopButton()));
  EXPECT_EQ(dialog_->currentShape()->mouseTool(), manager().currentMouseTool());
  EXPECT_FALSE(manager().isActive());
  EXPECT_EQ(1u, timeouts().pendingCount());
  EXPECT_NE(first, dialog_->pendingTimeout());
  for (int i = 0; i < 5; ++i)
  {
    wait(1.0);
    EXPECT_EQ(1u, timeouts().pendingCount());
  }

  // Close: no refresh reaches a hidden dialog, and none is left for a deleted one.
  ASSERT_TRUE(driver().click(button("Close\tClose this dialog")));
  EXPECT_EQ(0u, timeouts().pendingCount());
  EXPECT_EQ(nullptr, dialog_->pendingTimeout());
  EXPECT_FALSE(manager().isValid());
  dialog_->show();
  EXPECT_EQ(1u, timeouts().pendingCount());
  delete dialog_;
  dialog_ = nullptr;
  EXPECT_EQ(0u, timeouts().pendingCount());
  wait(2.0);
}

TEST_F(OverlayEditorDialogTest, TheHostClosingTheDialogLeavesEditingMode)
{
  add(CIRCLE);
  Shape* circle = dialog_->currentShape();
  ASSERT_TRUE(driver().closeDialog(handle(dialog_)));
  EXPECT_FALSE(manager().isValid());
  EXPECT_FALSE(circle->active());
  EXPECT_EQ(0u, timeouts().pendingCount());
  // Shown again: the current shape's tool comes back, inactive.
  dialog_->show();
  EXPECT_TRUE(circle->active());
  EXPECT_EQ(circle->mouseTool(), manager().currentMouseTool());
  EXPECT_FALSE(manager().isActive());
  EXPECT_EQ(std::vector<std::string>{"Circle 1"}, rows());
}
}

namespace
{
// A folder of its own under the system's temporary folder, removed with its content.
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-shapewright-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr)
      path_ = pattern;
  }
  ~TempDir()
  {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The point the host gives for an entity now, in latitude, longitude and altitude.
PIData::PIPlatformPoint pointNow(unsigned long id)
{
  PIData::PIPlatformPoint point;
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  PIData::getDataPoint(id, 0.0, &point, PIData::PI_RETRIEVE_CURRENT, frame);
  return point;
}

TEST_F(OverlayEditorDialogTest, AttachingMakesOneReferencePlatformAtThePlatformsPoint)
{
  const korvCore::Vec3 where(0.6, -2.0, 150.0), heading(0.5, 0.1, -0.2);
  unsigned long seven = platformAt("Seven", where, heading);
  add(CIRCLE);
  ASSERT_EQ(0, dialog_->onCmdAttach(nullptr, &seven) - 1);
  ASSERT_EQ(1u, references().size());
  const unsigned long reference = references()[0];
  EXPECT_EQ(reference, dialog_->referencePlatform());
  EXPECT_EQ("x2", scenario().entity(reference)->as<korvStandin::PlatformData>()->header.iconName);
  const PIData::PIPlatformPoint point = pointNow(reference);
  EXPECT_DOUBLE_EQ(where.lat(), point.position.x);
  EXPECT_DOUBLE_EQ(where.lon(), point.position.y);
  EXPECT_NEAR(where.alt(), point.position.z, 1e-6);
  EXPECT_DOUBLE_EQ(heading.x(), point.orientation.x);
  EXPECT_DOUBLE_EQ(heading.y(), point.orientation.y);
  EXPECT_DOUBLE_EQ(heading.z(), point.orientation.z);
  EXPECT_EQ(seven, overlay_->attachedPlatformId());
  EXPECT_EQ(reference, dialog_->pointConverter()->refPlatformId());
  EXPECT_EQ(seven, dialog_->currentShape()->attachedPlatformId());
  EXPECT_EQ(dialog_->currentShape()->mouseTool(), manager().currentMouseTool());
  EXPECT_TRUE(manager().isActive());

  // Attaching again replaces the reference platform: one at a time.
  ASSERT_EQ(1, dialog_->onCmdAttach(nullptr, &seven));
  ASSERT_EQ(1u, references().size());
  EXPECT_NE(reference, references()[0]);
  unsigned long none = 0;
  dialog_->onCmdAttach(nullptr, &none);
  EXPECT_EQ(1u, references().size());

  // Unchecking the attach box removes it once; a later clean-up does not again.
  dialog_->attachGui()->setAttachPlatform(seven);
  journal().clear();
  ASSERT_TRUE(driver().toggle(dialog_->attachGui()->attachButton()->hostObject)) << driver().lastError();
  EXPECT_TRUE(references().empty());
  EXPECT_EQ(0u, dialog_->referencePlatform());
  EXPECT_EQ(0u, overlay_->attachedPlatformId());
  ASSERT_TRUE(driver().click(handle(dialog_->deleteAllButton())));
  EXPECT_EQ(1u, journal().withId(PIData::PI_SERVICE_REMOVE_OBJECT).size());
}

TEST_F(OverlayEditorDialogTest, APlatformWithoutAPointPutsTheReferenceUnderTheEye)
{
  unsigned long bare = platform("Bare");
  add(CIRCLE);
  dialog_->onCmdAttach(nullptr, &bare);
  ASSERT_EQ(1u, references().size());
  const PIData::PIPlatformPoint point = pointNow(references()[0]);
  EXPECT_DOUBLE_EQ(camera().latitude, point.position.x);
  EXPECT_DOUBLE_EQ(camera().longitude, point.position.y);
  EXPECT_NEAR(0.0, point.position.z, 1e-6);
  EXPECT_EQ(0.0, point.orientation.x);
}

TEST_F(OverlayEditorDialogTest, RemovingTheAttachedPlatformDetachesAndKeepsTheReferenceUntilCleanUp)
{
  unsigned long seven = platformAt("Seven", korvCore::Vec3(0.6, -2.0, 0.0), korvCore::Vec3(0.0, 0.0, 0.0));
  unsigned long other = platform("Other");
  add(CIRCLE);
  dialog_->onCmdAttach(nullptr, &seven);
  dialog_->attachGui()->setAttachPlatform(seven);
  dialog_->scenarioEntityRemoved(other);
  EXPECT_EQ(seven, overlay_->attachedPlatformId());
  dialog_->scenarioEntityRemoved(seven);
  EXPECT_EQ(0u, overlay_->attachedPlatformId());
  EXPECT_EQ(0u, dialog_->attachGui()->attachedPlatform());
  EXPECT_EQ("--", driver().widget(dialog_->attachGui()->nameLabel()->hostObject)->text);
  EXPECT_EQ(1u, references().size());
  ASSERT_TRUE(driver().click(handle(dialog_->deleteAllButton())));
  EXPECT_TRUE(references().empty());
}

TEST_F(OverlayEditorDialogTest, SaveAsWritesTheFileAndTheHostLoadsItHiddenWhileEditing)
{
  TempDir dir;
  line(34.1, -117.2, 34.2, -117.1);
  fileDialogs().scriptAnswer(dir / "a.gog");
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  const std::string written = readFile(dir / "a.gog");
  EXPECT_NE(std::string::npos, written.find("line")) << written;
  void* a = display().gogs().findByName(dir / "a.gog");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, overlay_->gogId());
  EXPECT_FALSE(hostGog(a)->shown);
  EXPECT_TRUE(hostGog(a)->finalized);
  EXPECT_EQ(0u, hostGog(a)->host);
  EXPECT_EQ(dir / "a.gog", widget(dialog_->fileField()).valueText);
  EXPECT_TRUE(enabled(dialog_->saveButton()));
  const auto& request = fileDialogs().requests().back();
  EXPECT_EQ("Save Overlay File", request.caption);
  EXPECT_EQ("LastOverlayEditorSaveFile", request.key);
  EXPECT_EQ("SETTINGS", request.group);

  // Save replaces the host's overlay of the same name.
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  EXPECT_EQ(nullptr, hostGog(a));
  void* again = display().gogs().findByName(dir / "a.gog");
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(1u, display().gogs().fileNames(false).size());  // the shape itself is drawn from a stream
  EXPECT_EQ(again, overlay_->gogId());
  EXPECT_FALSE(hostGog(again)->shown);

  // Saving under a new name shows the overlay saved before again.
  fileDialogs().scriptAnswer(dir / "b.gog");
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  void* b = display().gogs().findByName(dir / "b.gog");
  ASSERT_NE(nullptr, b);
  EXPECT_TRUE(hostGog(again)->shown);
  EXPECT_FALSE(hostGog(b)->shown);
  EXPECT_EQ(written, readFile(dir / "b.gog"));

  // Leaving editing mode shows it; a cancelled Save As and an unwritable file change nothing.
  fileDialogs().scriptCancel();
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  fileDialogs().scriptAnswer(dir / "missing/c.gog");
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  EXPECT_EQ(b, overlay_->gogId());
  EXPECT_EQ(dir / "b.gog", widget(dialog_->fileField()).valueText);
  ASSERT_TRUE(driver().click(button("Close\tClose this dialog")));
  EXPECT_TRUE(hostGog(b)->shown);
}

TEST_F(OverlayEditorDialogTest, AnAttachedOverlayIsSavedRelativeAndLoadedOnItsPlatform)
{
  TempDir dir;
  unsigned long seven = platformAt("Seven", korvCore::Vec3(34.15 * kDegToRad, -117.15 * kDegToRad, 0.0),
                                   korvCore::Vec3(0.0, 0.0, 0.0));
  line(34.1, -117.2, 34.2, -117.1);
  dialog_->onCmdAttach(nullptr, &seven);
  fileDialogs().scriptAnswer(dir / "attached.gog");
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  void* saved = display().gogs().findByName(dir / "attached.gog");
  ASSERT_NE(nullptr, saved);
  EXPECT_EQ(seven, hostGog(saved)->host);
  EXPECT_FALSE(hostGog(saved)->shown);
  EXPECT_NE(std::string::npos, readFile(dir / "attached.gog").find("xy ")) << readFile(dir / "attached.gog");
}
}

namespace
{
const char* const CIRCLE_GOG = "version 2\nstart\ncircle\ncenterll 34.1 -117.2\nradius 100\n3d name Round\nend\n";

// A host overlay of the test's own, under a handle the host gives out.
void* hostOverlay(korvStandin::DisplayFamily& display, korvStandin::Host& host, const std::string& name,
                  const std::string& text, unsigned long platform = 0)
{
  korvStandin::GogOverlay overlay;
  overlay.fileName = name;
  overlay.text = text;
  overlay.host = platform;
  void* handle = host.objects().allocate("gog overlay");
  display.gogs().add(handle, overlay);
  return handle;
}

void writeFile(const std::string& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

TEST_F(OverlayEditorDialogTest, ALoadedFileIsShownAndSavedUnderTheGogExtension)
{
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir / "my.dir"));
  const struct
  {
    const char* file;
    const char* shown;
  } cases[] = {{"x.kml", "x.gog"}, {"AREA.GOG", "AREA.GOG"}, {"area", "area.gog"}, {"my.dir/area", "my.dir/area.gog"}};
  for (const auto& c : cases)
  {
    writeFile(dir / c.file, CIRCLE_GOG);
    fileDialogs().scriptAnswer(dir / c.file);
    ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
    EXPECT_EQ(dir / c.shown, widget(dialog_->fileField()).valueText) << c.file;
    EXPECT_EQ(std::vector<std::string>{"Round"}, rows()) << c.file;
    EXPECT_TRUE(enabled(dialog_->saveButton()));
  }
  const auto& request = fileDialogs().requests().back();
  EXPECT_EQ("Load Overlay File", request.caption);
  EXPECT_EQ("LastOverlayEditorLoadFile", request.key);
  EXPECT_EQ("SETTINGS", request.group);
  EXPECT_EQ(korvCore::ALL_GOG_FILE_PATTERNS, request.filter);

  // x.kml is saved as x.gog, a name it was not loaded from: Save is a Save As, whose file
  // dialog offers x.gog and asks before replacing the x.gog already there. Cancelled, it
  // writes nothing; the loaded file stays as it was.
  writeFile(dir / "x.kml", CIRCLE_GOG);
  writeFile(dir / "x.gog", "the person's own x.gog\n");
  fileDialogs().scriptAnswer(dir / "x.kml");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  const std::size_t asked = fileDialogs().requests().size();
  fileDialogs().scriptCancel();
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  ASSERT_EQ(asked + 1, fileDialogs().requests().size());
  const auto& saveRequest = fileDialogs().requests().back();
  EXPECT_EQ(korvStandin::FileDialogs::Kind::Save, saveRequest.kind);
  EXPECT_EQ("Save Overlay File", saveRequest.caption);
  EXPECT_EQ(dir / "x.gog", saveRequest.startPath);
  EXPECT_TRUE(saveRequest.flag);  // the dialog asks before replacing
  EXPECT_EQ("the person's own x.gog\n", readFile(dir / "x.gog"));
  // Answered, it writes x.gog; Save then writes it again without asking.
  fileDialogs().scriptAnswer(dir / "x.gog");
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  EXPECT_EQ(CIRCLE_GOG, readFile(dir / "x.kml"));
  EXPECT_NE(std::string::npos, readFile(dir / "x.gog").find("3d name Round"));
  EXPECT_NE(nullptr, display().gogs().findByName(dir / "x.gog"));
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  EXPECT_EQ(asked + 2, fileDialogs().requests().size());

  // A cancelled dialog changes nothing; a file that does not open changes nothing of the
  // overlay (it is told: AFileThatCannotBeReadIsToldWithTheReasonUnprivileged).
  fileDialogs().scriptCancel();
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  fileDialogs().scriptAnswer(dir / "missing.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_EQ(dir / "x.gog", widget(dialog_->fileField()).valueText);
  EXPECT_EQ(std::vector<std::string>{"Round"}, rows());

  // A file that cannot be read (a folder) says so and keeps the overlay, its name and
  // Save: Save never writes over a file that did not load.
  ASSERT_TRUE(std::filesystem::create_directory(dir / "folder.gog"));
  fileDialogs().scriptAnswer(dir / "folder.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_EQ(dir / "x.gog", widget(dialog_->fileField()).valueText);
  EXPECT_EQ(std::vector<std::string>{"Round"}, rows());
  EXPECT_TRUE(enabled(dialog_->saveButton()));
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Overlay Editor", boxes[1].title);
  EXPECT_EQ("Cannot load \"" + dir / "folder.gog" + "\": it is a folder, not a file. The overlay being edited is kept.",
            boxes[1].message);
}

TEST_F(OverlayEditorDialogTest, ALossyLoadNamesWhatSaveWillNotWrite)
{
  TempDir dir;
  writeFile(dir / "mixed.gog", std::string("version 2\nstart\nlatlonaltbox 34.2 34.1 -117.1 -117.2 0 100\nend\n") +
                                   (CIRCLE_GOG + 10));
  fileDialogs().scriptAnswer(dir / "mixed.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_EQ(std::vector<std::string>{"Round"}, rows());
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Overlay Editor", boxes[0].title);
  EXPECT_NE(std::string::npos, boxes[0].message.find("1 object was left out (1 lat/lon/alt box)")) << boxes[0].message;
  EXPECT_NE(std::string::npos, boxes[0].message.find("Save will not write it")) << boxes[0].message;
  EXPECT_EQ(handle(dialog_), boxes[0].parent);

  // A load that keeps everything says nothing.
  writeFile(dir / "clean.gog", CIRCLE_GOG);
  fileDialogs().scriptAnswer(dir / "clean.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_EQ(1u, boxes.size());

  // Lines whose keyword or value the shapes cannot hold: the first five named, the rest
  // counted.
  std::string text;
  for (int i = 0; i < 7; ++i)
    text += "start\npoints\n3d name P" + std::to_string(i) + "\nll 34.1 -117.2\nend\n";
  writeFile(dir / "points.gog", text);
  fileDialogs().scriptAnswer(dir / "points.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_EQ(7u, rows().size());
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(dir / "points.gog" + ":\n7 lines say what the editor's shapes cannot hold, and Save would not write them:\n"
                                 "  Line 2: points\n  Line 7: points\n  Line 12: points\n  Line 17: points\n"
                                 "  Line 22: points\n  ... and 2 more\n"
                                 "Save will not replace " + dir / "points.gog" + " with the rest; Save As can.",
            boxes[1].message);
}

TEST_F(OverlayEditorDialogTest, AnAttachedHostOverlayLoadsAroundAReferencePlatform)
{
  const korvCore::Vec3 where(34.1 * kDegToRad, -117.2 * kDegToRad, 50.0), heading(1.0, 0.0, 0.0);
  const unsigned long seven = platformAt("Seven", where, heading);
  void* gog = hostOverlay(display(), host(), "seven.gog",
                          "version 2\nstart\ncircle\ncenterxy 100 200 0\nradius 100\nrangeUnits meters\n3d name Ring\nend\n", seven);
  ASSERT_TRUE(driver().click(button("Load KORVID...\tLoad a GOG file currently loaded in KORVID")));
  ASSERT_NE(nullptr, dialog_->existingGogChooser());
  void* chooser = handle(dialog_->existingGogChooser());
  ASSERT_TRUE(driver().selectRow(dialog_->existingGogChooser()->list()->hostObject, 0));
  ASSERT_TRUE(driver().click(driver().find(chooser, korvStandin::WidgetKind::PushButton,
                                           "OK\tLoad the selected existing GOG")));
  EXPECT_FALSE(dialog_->existingGogChooser()->isShown());

  EXPECT_EQ(std::vector<std::string>{"Ring"}, rows());
  ASSERT_EQ(1u, references().size());
  const PIData::PIPlatformPoint point = pointNow(references()[0]);
  EXPECT_DOUBLE_EQ(where.lat(), point.position.x);
  EXPECT_DOUBLE_EQ(where.lon(), point.position.y);
  EXPECT_DOUBLE_EQ(heading.x(), point.orientation.x);
  EXPECT_EQ(seven, overlay_->attachedPlatformId());
  EXPECT_EQ(gog, overlay_->gogId());
  EXPECT_FALSE(hostGog(gog)->shown);
  EXPECT_EQ(seven, dialog_->attachGui()->attachedPlatform());
  EXPECT_TRUE(checked(dialog_->attachGui()->attachButton()));
  EXPECT_EQ("seven.gog", widget(dialog_->fileField()).valueText);
  // Saved, the shape keeps its offset from the platform.
  TempDir dir;
  fileDialogs().scriptAnswer(dir / "seven.gog");
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  const std::string saved = readFile(dir / "seven.gog");
  EXPECT_NE(std::string::npos, saved.find("centerxy 100")) << saved;
  EXPECT_NE(std::string::npos, saved.find(" 200")) << saved;

  // Delete All removes the reference platform and shows the host's copy again.
  ASSERT_TRUE(driver().click(handle(dialog_->deleteAllButton())));
  EXPECT_TRUE(references().empty());
  EXPECT_TRUE(hostGog(gog)->shown);
  EXPECT_EQ(nullptr, overlay_->gogId());
  EXPECT_FALSE(enabled(dialog_->saveButton()));
  EXPECT_EQ("", widget(dialog_->fileField()).valueText);
}

TEST_F(OverlayEditorDialogTest, SendingThreeOverlaysKeepsTheLastAndShowsTheOthersAgain)
{
  void* a = hostOverlay(display(), host(), "a.gog", CIRCLE_GOG);
  void* b = hostOverlay(display(), host(), "b.gog",
                        "version 2\nstart\ncircle\ncenterll 34 -117\nradius 5\n3d name B\nend\n"
                        "start\ncircle\ncenterll 34 -117\nradius 9\n3d name B2\nend\n");
  void* c = hostOverlay(display(), host(), "c.gog", "version 2\nstart\ncircle\ncenterll 34 -117\nradius 5\n3d name C\nend\n");
  char unknown = 0;
  dialog_->loadGogs({&unknown, a, b, c});
  EXPECT_EQ(std::vector<std::string>{"C"}, rows());
  EXPECT_EQ(c, overlay_->gogId());
  EXPECT_TRUE(hostGog(a)->shown);
  EXPECT_TRUE(hostGog(b)->shown);
  EXPECT_FALSE(hostGog(c)->shown);
  EXPECT_EQ("c.gog", widget(dialog_->fileField()).valueText);

  // One overlay: its last new shape is selected and current.
  dialog_->loadGogs({b});
  EXPECT_EQ((std::vector<std::string>{"B", "B2"}), rows());
  EXPECT_EQ(std::vector<int>{1}, selectedRows());
  ASSERT_NE(nullptr, dialog_->currentShape());
  EXPECT_EQ("B2", dialog_->currentShape()->name());
  EXPECT_TRUE(hostGog(c)->shown);

  // Saved under a new name, the overlay loaded before is shown again.
  TempDir dir;
  fileDialogs().scriptAnswer(dir / "new.gog");
  ASSERT_TRUE(driver().click(button("Save As...\tSave the current shapes to a new GOG file and load it in KORVID")));
  EXPECT_TRUE(hostGog(b)->shown);
  void* saved = display().gogs().findByName(dir / "new.gog");
  ASSERT_NE(nullptr, saved);
  EXPECT_FALSE(hostGog(saved)->shown);
}
}

namespace
{
const char* const SAVE_AS = "Save As...\tSave the current shapes to a new GOG file and load it in KORVID";

// A Save that cannot complete leaves the file as it was, loads nothing into the host
// and names the file and the reason in a message box: a file-size limit (a full disk),
// a folder where the file would be, a folder that is missing.
TEST_F(OverlayEditorDialogTest, ASaveThatCannotCompleteKeepsTheFileAndSaysWhy)
{
  TempDir dir;
  line(34.1, -117.2, 34.2, -117.1);
  fileDialogs().scriptAnswer(dir / "a.gog");
  ASSERT_TRUE(driver().click(button(SAVE_AS)));
  const std::string old = readFile(dir / "a.gog");
  ASSERT_FALSE(old.empty());
  void* loaded = overlay_->gogId();
  ASSERT_NE(nullptr, loaded);
  for (int i = 0; i < 40; ++i)
    line(34.1 + i * 0.001, -117.2, 34.2, -117.1);
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  ASSERT_TRUE(boxes.empty());

  // A limit on the size of files written, in a child: the write fails part of the way.
  const int status = korvTest::exitStatusUnderFileSizeLimit(old.size(), [&] {
    int failures = 0;
    if (!driver().click(handle(dialog_->saveButton())))
      failures |= 1;
    if (readFile(dir / "a.gog") != old)
      failures |= 2;
    if (boxes.size() != 1 || boxes[0].title != "Overlay Editor" ||
        boxes[0].message != "cannot write \"" + (dir / "a.gog") + "\": " + std::strerror(EFBIG) +
                                ". The overlay was not saved; the file is as it was." ||
        boxes[0].parent != handle(dialog_))
      failures |= 4;
    if (overlay_->gogId() != loaded || hostGog(loaded) == nullptr)
      failures |= 8;
    return failures;
  });
  EXPECT_EQ(0, status) << korvTest::describeExit(status)
                       << " 1 no click, 2 the file changed, 4 no such message box, 8 the host's overlay changed";
  EXPECT_EQ(old, readFile(dir / "a.gog"));
  std::size_t temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    temporaries += entry.path().filename() != "a.gog";
  EXPECT_EQ(0u, temporaries);

  // A folder where the file would be, and a folder that is missing: named, nothing changed.
  ASSERT_TRUE(std::filesystem::create_directory(dir / "folder.gog"));
  fileDialogs().scriptAnswer(dir / "folder.gog");
  ASSERT_TRUE(driver().click(button(SAVE_AS)));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("cannot write \"" + (dir / "folder.gog") +
                "\": it is a folder, not a file. The overlay was not saved; the file is as it was.",
            boxes[0].message);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.gog"));
  fileDialogs().scriptAnswer(dir / "missing/c.gog");
  ASSERT_TRUE(driver().click(button(SAVE_AS)));
  ASSERT_EQ(2u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[1].message.find(dir / "missing/c.gog")) << boxes[1].message;
  EXPECT_NE(std::string::npos, boxes[1].message.find("does not exist")) << boxes[1].message;
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_EQ(loaded, overlay_->gogId());
  EXPECT_EQ(dir / "a.gog", widget(dialog_->fileField()).valueText);

  // The same Save with room to write replaces the file whole.
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  EXPECT_EQ(2u, boxes.size());
  const std::vector<std::string> written = swTest::lines(readFile(dir / "a.gog"));
  EXPECT_EQ(41, std::count(written.begin(), written.end(), "start"));
}

// A file that loads with lines the reader did not take says so, naming the file, the
// count and the first lines; Save then does not replace it with the rest (Save As,
// which asks before replacing, may).
TEST_F(OverlayEditorDialogTest, AFileThatDidNotLoadWholeIsToldAndNotReplacedBySave)
{
  TempDir dir;
  const std::string text = std::string(CIRCLE_GOG) + "start\nline\nll 34.1 -117.2\nll 34.2 -117.1\nbogus 1\n"
                                                     "bogus 2\n3d name Lined\nend\n";
  writeFile(dir / "partly.gog", text);
  fileDialogs().scriptAnswer(dir / "partly.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_EQ((std::vector<std::string>{"Round", "Lined"}), rows());
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(dir / "partly.gog" + ":\n2 lines were not understood or refused, and what they say is not in the shapes:\n"
                                 "  Line 12: Unknown command: bogus 1\n"
                                 "  Line 13: Unknown command: bogus 2\n"
                                 "Save will not replace " + dir / "partly.gog" + " with the rest; Save As can.",
            boxes[0].message);

  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  ASSERT_EQ(2u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[1].message.find("did not load completely")) << boxes[1].message;
  EXPECT_EQ(text, readFile(dir / "partly.gog"));

  // Chosen in the file dialog, the same name is written; Save then writes it again.
  fileDialogs().scriptAnswer(dir / "partly.gog");
  ASSERT_TRUE(driver().click(button(SAVE_AS)));
  EXPECT_EQ(2u, boxes.size());
  const std::string saved = readFile(dir / "partly.gog");
  EXPECT_EQ(std::string::npos, saved.find("bogus"));
  EXPECT_NE(std::string::npos, saved.find("3d name Lined"));
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  EXPECT_EQ(2u, boxes.size());
  EXPECT_EQ(saved, readFile(dir / "partly.gog"));
}

// Every keyword the GOG reader takes, loaded with "..." and saved with Save: either the
// editor's shapes hold what the line says, and the saved file says it too (read again,
// each object is the one first read, as far as a GOG text keeps one: GogSameShape.h), or
// the load names the line and Save leaves the file byte for byte as it was.
TEST_F(OverlayEditorDialogTest, EveryKeywordIsHeldAndSavedOrToldAndTheFileKept)
{
  enum Outcome
  {
    HELD,
    TOLD
  };
  struct Case
  {
    std::vector<std::string> keywords;  // what the case covers
    std::string text;
    Outcome outcome;
    std::string told;  // a text of the load's message, for TOLD
  };
  const std::string circle = "circle\n3d name C\ncenterll 34.1 -117.2 30\nradius 100\n";
  const auto block = [](const std::string& lines) { return "start\n" + lines + "end\n"; };
  const std::vector<Case> cases = {
      {{"start", "end", "circle", "3d name", "centerll", "radius"}, block(circle), HELD, ""},
      {{"altitudemode"}, block(circle + "altitudemode relativetoground\n"), HELD, ""},
      {{"altitudemode"}, block(circle + "altitudemode clamptoground\n"), HELD, ""},
      {{"altitudeunits", "rangeunits"}, block(circle + "altitudeunits meters\nrangeunits nm\n"), HELD, ""},
      {{"angleunits", "arc", "anglestart", "angleend"},
       block("arc\n3d name A\ncenterll 34.1 -117.2\nradius 50\nangleunits radians\nanglestart 0.5\nangleend 1.5\n"), HELD,
       ""},
      {{"angledeg", "cylinder", "height"},
       block("cylinder\n3d name Cy\ncenterll 34.1 -117.2 10\nradius 50\nheight 200\nanglestart 30\nangledeg 90\n"),
       HELD, ""},
      {{"comment"}, "# a note of the file\n" + block("comment of the block\n" + circle + "// another\n"), HELD, ""},
      {{"fontname", "fontsize", "annotation", "ll", "3d billboard"},
       block("annotation Pier\nll 34.1 -117.2 5\nfontname times.ttf\nfontsize 12\n3d billboard true\n"), HELD, ""},
      {{"fontsize"}, block("annotation Pier\nll 34.1 -117.2\nfontsize 12.5\n"), TOLD, "Line 4: fontsize 12.5"},
      // The file's font size holds for every annotation after it, told once.
      {{"fontsize"},
       "fontsize 12.5\n" + block(circle) + block("annotation Pier\nll 34.1 -117.2\n") +
           block("annotation Quay\nll 34.2 -117.1\n"),
       TOLD, "Line 1: fontsize 12.5"},
      {{"extrude"}, block(circle + "extrude true 100\n"), HELD, ""},
      {{"priority"}, block(circle + "priority 5\n"), HELD, ""},
      {{"scale"}, block(circle + "scale 2 2 2\n"), HELD, ""},
      {{"tessellate"}, block(circle + "tessellate true\n"), HELD, ""},
      {{"timeunits"}, block(circle + "timeunits minutes\n"), HELD, ""},
      {{"verticaldatum"}, block(circle + "verticaldatum wgs84\n"), HELD, ""},
      {{"verticaldatum"}, block(circle + "verticaldatum egm1996\n"), TOLD, "Line 6: verticaldatum egm1996"},
      // Between two blocks it is the second's, told once.
      {{"verticaldatum"},
       block(circle) + "verticaldatum egm1996\n" + block("circle\n3d name D\ncenterll 34.2 -117.1 30\nradius 100\n"),
       TOLD, "Line 7: verticaldatum egm1996"},
      {{"version"}, "version 2\n" + block(circle), HELD, ""},
      {{"linecolor", "fillcolor", "filled"}, block(circle + "linecolor yellow\nfillcolor hex 0x8000ff00\nfilled\n"),
       HELD, ""},
      {{"fillcolor", "linewidth"}, block("annotation Pier\nll 34.1 -117.2\nfillcolor blue\nlinewidth 3\n"), HELD, ""},
      {{"points"}, block("points\n3d name P\nll 34.1 -117.2\nll 34.2 -117.1\n"), TOLD, "Line 2: points"},
      {{"line", "lla", "pointsize", "filled"},
       block("line\n3d name L\nlla 34.1 -117.2 10\nlla 34.2 -117.1 20\npointsize 4\nfilled\n"), HELD, ""},
      {{"linesegs"}, block("linesegs\n3d name S\nll 34.1 -117.2\nll 34.2 -117.1\n"), TOLD, "Line 2: linesegs"},
      {{"poly", "latlon"}, block("poly\n3d name Q\nlatlon 34.1 -117.2\nlatlon 34.2 -117.1\nlatlon 34.3 -117.3\n"), HELD,
       ""},
      {{"polygon"},
       block("polygon\n3d name R\nll 34.1 -117.2 7\nll 34.1 -117.1 7\nll 34.2 -117.1 7\nll 34.2 -117.2 7\n"), HELD, ""},
      {{"ellipse", "semimajoraxis", "semiminoraxis"},
       block("ellipse\n3d name E\ncenterll 34.1 -117.2\nsemimajoraxis 120\nsemiminoraxis 60\n"), HELD, ""},
      {{"sphere", "centerlla"}, block("sphere\n3d name Sp\ncenterlla 34.1 -117.2 40\nradius 70\n"), HELD, ""},
      {{"ellipsoid", "majoraxis", "minoraxis", "centerlatlon"},
       block("ellipsoid\n3d name El\ncenterlatlon 34.1 -117.2\nmajoraxis 300\nminoraxis 100\nheight 80\n"), HELD, ""},
      {{"hemisphere", "diameter"}, block("hemisphere\n3d name H\ncenterll 34.1 -117.2\ndiameter 90\n"), HELD, ""},
      {{"cone"}, block("cone\n3d name Co\ncenterll 34.1 -117.2\nradius 40\nheight 120\n"), HELD, ""},
      {{"latlonaltbox"}, block("latlonaltbox 34.2 34.1 -117.1 -117.2 0 100\n"), TOLD, "1 lat/lon/alt box"},
      {{"xy", "xyz", "ref"}, block("line\n3d name X\nref 34.1 -117.2 0\nxy 100 200\nxyz 300 -50 20\n"), HELD, ""},
      {{"centerxy", "referencepoint"},
       block("circle\n3d name Cx\nreferencepoint 34.1 -117.2 0\ncenterxy 100 200\nradius 30\n"), HELD, ""},
      {{"centerxyz", "ref"}, block("circle\n3d name Cz\nref 34.1 -117.2\ncenterxyz 100 200 15\nradius 30\n"), HELD, ""},
      {{"mgrs"}, block("line\n3d name M\nmgrs 11SMT1234567890\nmgrs 11SMT2234567890 30\n"), HELD, ""},
      {{"innerradius"}, block("arc\n3d name In\ncenterll 34.1 -117.2\nradius 50\ninnerradius 20\nanglestart 10\n"
                              "angleend 80\n"),
       TOLD, "Line 6: innerradius 20"},
      {{"orient"}, block(circle + "orient 10 5 2\n"), HELD, ""},
      {{"rotate"}, block(circle + "rotate\n"), TOLD, "Line 6: Rotate command in absolute GOG files is ignored"},
      {{"3d offsetalt", "3d offsetcourse", "3d offsetpitch", "3d offsetroll", "3d follow"},
       block(circle + "3d offsetalt 100\n3d offsetcourse 45\n3d offsetpitch 3\n3d offsetroll -2\n3d follow cpr\n"), HELD,
       ""},
      {{"off"}, block(circle + "off\n"), HELD, ""},
      {{"outline"}, block(circle + "outline false\n"), HELD, ""},
      {{"depthbuffer"}, block(circle + "depthbuffer true\n"), HELD, ""},
      {{"depthbuffer"}, block("cylinder\n3d name Cd\ncenterll 34.1 -117.2\nradius 50\nheight 10\ndepthbuffer false\n"),
       HELD, ""},
      {{"lineprojection"}, block(circle + "lineprojection greatcircle\n"), HELD, ""},
      {{"linestyle"}, block(circle + "linestyle dashed\n"), HELD, ""},
      {{"linegroup"}, block(circle + "linegroup 1\n"), TOLD, "Line 6: Unsupported command: linegroup 1"},
      {{"next"}, block(circle + "next\n"), TOLD, "Line 6: Unsupported command: next"},
      {{"3d"}, block(circle + "3d spin\n"), TOLD, "Line 6: Unrecognized 3D command: 3d spin"},
  };
  // Every keyword of the reader's tables has a case.
  std::set<std::string> covered;
  for (const Case& c : cases)
    covered.insert(c.keywords.begin(), c.keywords.end());
  for (const std::string& keyword : GOGFileLoader::keywords())
    EXPECT_EQ(1u, covered.count(keyword)) << "no case for the keyword " << keyword;

  TempDir dir;
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  const auto read = [](const std::string& text) {
    auto file = std::make_unique<CPGOGFile>(PluginUtils::DEFAULT_FONT);
    std::istringstream in(text);
    testing::internal::CaptureStderr();
    file->loadAbsoluteGOGFile(in, "t.gog");
    testing::internal::GetCapturedStderr();
    return file;
  };
  int n = 0;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    const std::string path = dir / ("k" + std::to_string(++n) + ".gog");
    writeFile(path, c.text);
    const std::size_t before = boxes.size();
    fileDialogs().scriptAnswer(path);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
    ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
    testing::internal::GetCapturedStderr();
    const std::string saved = readFile(path);
    if (c.outcome == TOLD)
    {
      ASSERT_EQ(before + 2, boxes.size());
      const std::string& message = boxes[before].message;
      const std::size_t at = message.find(c.told);
      EXPECT_NE(std::string::npos, at) << message;
      EXPECT_TRUE(at == std::string::npos || message.find(c.told, at + 1) == std::string::npos)
          << "told more than once: " << message;
      EXPECT_NE(std::string::npos, boxes[before].message.find("Save will not replace")) << boxes[before].message;
      EXPECT_NE(std::string::npos, boxes[before + 1].message.find("did not load completely"));
      EXPECT_EQ(c.text, saved);
      continue;
    }
    EXPECT_EQ(before, boxes.size()) << boxes.back().message;
    const auto first = read(c.text);
    const auto again = read(saved);
    EXPECT_EQ(first->comments, again->comments) << saved;
    EXPECT_EQ("", gogTest::objectsDifference(first->objects, again->objects)) << saved;
  }
}

// A value the person did not change is saved as it was read, in the units it was read in
// (500 yards, not the 457.199985 m of the unit's factor); one the person changed with the
// shortest text that reads back as it.
TEST_F(OverlayEditorDialogTest, ValuesThePersonDidNotChangeAreSavedAsTheyWereRead)
{
  TempDir dir;
  const std::string path = dir / "units.gog";
  writeFile(path, "start\ncircle\n3d name Ring\ncenterll 34.1 -117.2 100\nradius 500\nend\nstart\nline\n"
                  "3d name Path\nll 34.1 -117.2 100\nll 34.123456789012 -117.1 250.5\nend\n");
  fileDialogs().scriptAnswer(path);
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  ASSERT_EQ((std::vector<std::string>{"Ring", "Path"}), rows());
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  const std::vector<std::string> lines = swTest::lines(readFile(path));
  for (const char* line : {"rangeUnits yd", "altitudeUnits ft", "centerll 34.1 -117.2 100", "radius 500",
                           "ll 34.1 -117.2 100", "ll 34.123456789012 -117.1 250.5"})
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << line << "\n" << readFile(path);

  // The radius changed to 1000 m: written in yards, reading back as 1000 m; the rest as read.
  auto* ring = dynamic_cast<OverlayEditor::CylinderShape*>(overlay_->shapes().at(0));
  ASSERT_NE(ring, nullptr);
  ring->setMajorRadius(1000.0);
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  const std::string saved = readFile(path);
  CPGOGFile file(PluginUtils::DEFAULT_FONT);
  std::istringstream in(saved);
  ASSERT_EQ(0, file.loadAbsoluteGOGFile(in, "t.gog"));
  ASSERT_EQ(2u, file.objects.size());
  const auto* circle = dynamic_cast<const CPGOGCircle*>(file.objects[0]);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(1000.0, circle->records.at(0).semiMajor) << saved;
  EXPECT_NE(std::string::npos, saved.find("\ncenterll 34.1 -117.2 100\n")) << saved;
}

// Names that read alike once made valid text (Windows-1252 "Caf\xE9" and UTF-8 "Café")
// stay two shapes, each saved with its own bytes: nothing is merged or lost.
TEST_F(OverlayEditorDialogTest, NamesThatReadAlikeStayTwoShapesSavedAsTheyWere)
{
  TempDir dir;
  const std::string path = dir / "cafe.gog";
  const std::string text = "start\ncircle\n3d name Caf\xE9\ncenterll 34.1 -117.2\nradius 100\nend\n"
                           "start\ncircle\n3d name Caf\xC3\xA9\ncenterll 34.2 -117.1\nradius 100\nend\n"
                           "start\nannotation Caf\xE9\nll 34.3 -117.3\nend\nstart\nannotation Caf\xC3\xA9\n"
                           "ll 34.4 -117.4\nend\n";
  writeFile(path, text);
  fileDialogs().scriptAnswer(path);
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  EXPECT_TRUE(boxes.empty()) << boxes.front().message;
  ASSERT_EQ(4u, rows().size());
  std::vector<std::string> names;
  for (Shape* shape : overlay_->shapes())
    names.push_back(shape->name());
  EXPECT_EQ((std::vector<std::string>{"Caf\xE9", "Caf\xC3\xA9", "Caf\xE9", "Caf\xC3\xA9"}), names);
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  const std::vector<std::string> lines = swTest::lines(readFile(path));
  // Each name on its circle's name line and its annotation's (an annotation's name is its text).
  for (const char* line : {"3d name Caf\xE9", "3d name Caf\xC3\xA9"})
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), line)) << line;
  for (const char* line : {"annotation Caf\xE9", "annotation Caf\xC3\xA9"})
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), line)) << line;
}

// harbour.gog of the examples: four shapes, and comments.
const char* const HARBOUR_GOG =
    "# A GOG overlay\nversion 2\nstart\ncircle\n3d name Harbour Watch\ncenterll 36.85 -75.98\nrangeunits nm\n"
    "radius 5\nlinecolor red\nend\nstart\npoly\n3d name Anchorage\nll 36.90 -76.05\nll 36.90 -75.90\n"
    "ll 36.80 -75.90\nll 36.80 -76.05\nlinecolor yellow\nend\nstart\nline\n3d name Channel\nll 36.85 -75.98\n"
    "ll 36.95 -75.80\nend\nstart\nannotation Harbour\nll 36.86 -75.98\nend\n";

// Text of one byte a character (ASCII) as UTF-16 with its byte-order mark, as Notepad's
// "Unicode" and Python's "utf-16" save it.
std::string utf16(const std::string& text, bool bigEndian)
{
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : text)
    bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

// A file in UTF-16 loads as the shapes it holds, and Save writes them: with its
// byte-order mark or, as an editor's "UTF-16 LE/BE" saves it, without.
TEST_F(OverlayEditorDialogTest, AUtf16FileLoadsItsShapesAndSavesThem)
{
  TempDir dir;
  for (const int form : {0, 1, 2, 3})
  {
    const bool big = form % 2 == 1;
    const bool marked = form < 2;
    SCOPED_TRACE(std::string(big ? "big-endian" : "little-endian") + (marked ? "" : " without a mark"));
    writeFile(dir / "u16.gog", utf16(HARBOUR_GOG, big).substr(marked ? 0 : 2));
    fileDialogs().scriptAnswer(dir / "u16.gog");
    ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
    EXPECT_EQ((std::vector<std::string>{"Harbour Watch", "Anchorage", "Channel", "Harbour"}), rows());
    const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
    EXPECT_TRUE(boxes.empty()) << boxes.front().message;
    ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
    const std::string saved = readFile(dir / "u16.gog");
    const std::vector<std::string> lines = swTest::lines(saved);
    EXPECT_EQ(4, std::count(lines.begin(), lines.end(), "start")) << saved;
    for (const char* kept : {"3d name Harbour Watch", "3d name Anchorage", "3d name Channel", "annotation Harbour"})
      EXPECT_NE(std::string::npos, saved.find(kept)) << saved;
  }
}

// Text the reader does not understand (another format: a KML file, notes) or a text of
// comments only never reads as an empty file read
// whole: the load says so, Save does not replace the file with an empty overlay (Save As,
// which asks first, may), and a KML file's Save to the .gog of its name asks first.
TEST_F(OverlayEditorDialogTest, AFileThatYieldsNothingIsToldAndNotReplaced)
{
  TempDir dir;
  const std::string kml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
      "<Placemark><name>Harbour Watch</name><Point><coordinates>-75.98,36.85</coordinates></Point></Placemark>\n"
      "<Placemark><name>Channel</name><Point><coordinates>-75.80,36.95</coordinates></Point></Placemark>\n"
      "</Document>\n</kml>\n";
  const struct
  {
    const char* file;
    std::string text;
    const char* told;
  } cases[] = {
      {"notes.gog", "Harbour patrol notes\nmeet at the pier\n", "2 lines were not understood"},
      {"comments.gog", "# the harbour shapes are in harbour.gog\n# (this file only says so)\n",
       ":\nIt holds 2 comment lines and no shape, and the editor keeps no comments: Save would leave an empty "
       "overlay.\nSave will not replace "},
      {"harbour.kml", kml, "7 lines were not understood"},
  };
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.file);
    writeFile(dir / c.file, c.text);
    const std::size_t before = boxes.size();
    fileDialogs().scriptAnswer(dir / c.file);
    ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
    EXPECT_TRUE(rows().empty());
    ASSERT_EQ(before + 1, boxes.size());
    EXPECT_NE(std::string::npos, boxes.back().message.find(c.told)) << boxes.back().message;
    EXPECT_EQ(0u, boxes.back().message.find(dir / c.file + ":")) << boxes.back().message;
    // Save: refused for the file loaded; the KML's harbour.gog is asked for (cancelled here).
    const bool kml = std::string(c.file) == "harbour.kml";
    const std::size_t asked = fileDialogs().requests().size();
    if (kml)
      fileDialogs().scriptCancel();
    ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
    EXPECT_EQ(c.text, readFile(dir / c.file));
    EXPECT_EQ(0u, fileDialogs().scriptedLeft());
    if (kml)
    {
      EXPECT_EQ(asked + 1, fileDialogs().requests().size());
      EXPECT_FALSE(std::filesystem::exists(dir / "harbour.gog"));
    }
    else
    {
      ASSERT_EQ(before + 2, boxes.size());
      EXPECT_NE(std::string::npos, boxes.back().message.find("did not load completely")) << boxes.back().message;
    }
  }
  // An existing harbour.gog is not replaced by the KML's Save without the dialog's answer.
  writeFile(dir / "harbour.gog", HARBOUR_GOG);
  fileDialogs().scriptAnswer(dir / "harbour.kml");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  fileDialogs().scriptCancel();
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  EXPECT_EQ(HARBOUR_GOG, readFile(dir / "harbour.gog"));
}

// Names the editor makes go on from the numbers of the names loaded, and a shape the
// file does not name gets one of them: no two shapes share a name.
TEST_F(OverlayEditorDialogTest, NamesGoOnFromTheLoadedOnesAndNoTwoShapesShareOne)
{
  TempDir dir;
  writeFile(dir / "named.gog",
            "version 2\nstart\ncircle\ncenterll 34.1 -117.2\nradius 100\n3d name Circle 1\nend\n"
            "start\nline\nll 34.1 -117.2\nll 34.2 -117.1\n3d name Line 7\nend\n"
            "start\ncircle\ncenterll 34.2 -117.2\nradius 50\nend\n"
            "start\ncircle\ncenterll 34.3 -117.2\nradius 50\nend\n"
            "start\nline\nll 34.1 -117.2\nll 34.2 -117.1\n3d name Route 99\nend\n");
  fileDialogs().scriptAnswer(dir / "named.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  EXPECT_EQ((std::vector<std::string>{"Circle 1", "Line 7", "Circle 8", "Circle 9", "Route 99"}), rows());
  add(POLYGON);
  add(CIRCLE);
  EXPECT_EQ("Polygon 10", rows().at(5));
  EXPECT_EQ("Circle 11", rows().at(6));
  // Saved and loaded again (as in a new run of the editor), the numbers go on.
  fileDialogs().scriptAnswer(dir / "named.gog");
  ASSERT_TRUE(driver().click(button(SAVE_AS)));
  delete dialog_;
  dialog_ = new OverlayEditorDialog(prefs_.get(), &manager(), overlay_.get(), registry_->getShapes());
  dialog_->show();
  fileDialogs().scriptAnswer(dir / "named.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  add(CIRCLE);
  std::vector<std::string> names = rows();
  EXPECT_EQ("Circle 10", names.back());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
}

// Shapes that write nothing yet (no points, no size) are named when a save leaves them out.
TEST_F(OverlayEditorDialogTest, ASaveNamesTheShapesItLeavesOut)
{
  TempDir dir;
  line(34.1, -117.2, 34.2, -117.1);
  add(POLYGON);
  const std::vector<std::string> names = rows();
  ASSERT_EQ(2u, names.size());
  fileDialogs().scriptAnswer(dir / "some.gog");
  ASSERT_TRUE(driver().click(button(SAVE_AS)));
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(dir / "some.gog" + ": 1 shape was not saved, having no points or no size yet: \"" + names[1] + "\".",
            boxes[0].message);
  EXPECT_NE(std::string::npos, readFile(dir / "some.gog").find("line"));
}

// A large file loads under the host's progress dialog, which tells how far the
// reading is; a reading cancelled there (by the person, or by the end of the run)
// keeps nothing of the file: the overlay being edited, its name and Save stay, and
// the person is told where the reading stopped. A small file shows no dialog.
TEST_F(OverlayEditorDialogTest, ALargeFileLoadsUnderAProgressDialogThatCancelsIt)
{
  TempDir dir;
  writeFile(dir / "small.gog", CIRCLE_GOG);
  fileDialogs().scriptAnswer(dir / "small.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  ASSERT_EQ(std::vector<std::string>{"Round"}, rows());
  const auto asked = [this](std::size_t from) { return journal().countWithId(PI_GUI_PROGRESS_DIALOG, from); };
  EXPECT_EQ(0u, asked(0)) << "a small file shows no dialog";

  // Large from 100 kB on here; a file of 1.47 MB in blocks of 49 bytes.
  PluginUtils::LoadProgress::setLargeFileBytes(100 * 1000);
  std::string text;
  for (int i = 0; i < 30000; ++i)
    text += "start\ncircle\ncenterll 34.1 -117.2\nradius 100\nend\n";
  writeFile(dir / "large.gog", text);
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  for (const char* way : {"the person's Cancel", "the end of the run"})
  {
    SCOPED_TRACE(way);
    const std::size_t from = journal().entries().size();
    const std::size_t boxesBefore = boxes.size();
    std::vector<int> values;
    bool ending = false;
    host().setRunEndingQuery([&ending] { return ending; });
    gui().setProgressEvents([&](void* progress) {
      const korvStandin::Widget& w = *driver().widget(progress);
      EXPECT_FALSE(w.hidden);
      EXPECT_EQ(w.text, "Overlay Editor");
      EXPECT_EQ(w.label, "Reading large.gog (1.5 MB)...");
      EXPECT_EQ(w.owner, handle(dialog_));
      values.push_back(w.progress);
      if (values.size() == 3)
      {
        if (std::string(way) == "the end of the run")
          ending = true;
        else
          EXPECT_TRUE(driver().cancelProgress(progress)) << driver().lastError();
      }
    });
    fileDialogs().scriptAnswer(dir / "large.gog");
    ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
    gui().setProgressEvents(nullptr);
    host().setRunEndingQuery(nullptr);

    // Counted in kibibytes: 0 as it opens, then on by a quarter megabyte or more.
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(0, values[0]);
    EXPECT_GE(values[1], 256);
    EXPECT_GE(values[2], values[1] + 256);
    EXPECT_GT(asked(from), 0u);
    EXPECT_TRUE(driver().findAll(nullptr, korvStandin::WidgetKind::ProgressDialog).empty()) << "the dialog went";
    EXPECT_EQ(std::vector<std::string>{"Round"}, rows());
    EXPECT_EQ(dir / "small.gog", widget(dialog_->fileField()).valueText);
    EXPECT_TRUE(enabled(dialog_->saveButton()));
    ASSERT_EQ(boxesBefore + 1, boxes.size());
    const std::string& told = boxes.back().message;
    EXPECT_EQ(0u, told.find(dir / "large.gog" + ": loading was cancelled after 0.")) << told;
    EXPECT_NE(std::string::npos, told.find(" of 1.5 MB (")) << told;
    EXPECT_NE(std::string::npos, told.find("Nothing of the file was loaded; the overlay being edited is kept.")) << told;
  }

  // Not cancelled, it loads whole (large from 1 byte on here).
  PluginUtils::LoadProgress::setLargeFileBytes(1);
  writeFile(dir / "three.gog", std::string(CIRCLE_GOG) + (CIRCLE_GOG + 10) + (CIRCLE_GOG + 10));
  fileDialogs().scriptAnswer(dir / "three.gog");
  const std::size_t from = journal().entries().size();
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  PluginUtils::LoadProgress::setLargeFileBytes(0);
  EXPECT_GT(asked(from), 0u);
  EXPECT_EQ(3u, rows().size());
}

// Another program changed the GOG file after the editor loaded it: Save asks
// "NAME changed on disk since it was loaded. Replace it?" in a message box of the host's
// toolkit, and No keeps that program's file; Yes replaces it, and the next Save, of what
// the editor wrote, asks nothing. A host without windows to ask in keeps the file.
TEST_F(OverlayEditorDialogTest, SaveAsksBeforeReplacingAFileThatChangedOnDiskSinceItWasLoaded)
{
  TempDir dir;
  const std::string path = dir / "harbour.gog";
  writeFile(path, HARBOUR_GOG);
  fileDialogs().scriptAnswer(path);
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  ASSERT_EQ(4u, rows().size());
  const std::string theirs = std::string(HARBOUR_GOG) + "# changed by another program\n";
  writeFile(path, theirs);
  // No windows to ask in: kept.
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  EXPECT_EQ(theirs, readFile(path));

  std::string error;
  ASSERT_TRUE(host().family<korvStandin::CommonViewFamily>()->openHostWindows("", error)) << error;
  const std::string question = path + " changed on disk since it was loaded. Replace it?";
  for (const bool yes : {false, true})
  {
    SCOPED_TRACE(yes ? "yes" : "no");
    foxtest::Responder responder;
    responder.then(foxtest::click(yes ? FX::FXMessageBox::ID_CLICKED_YES : FX::FXMessageBox::ID_CLICKED_NO));
    ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
    EXPECT_EQ(0u, responder.pending());
    ASSERT_EQ(1u, responder.seen().size());
    EXPECT_EQ("Overlay Editor", responder.seen()[0].title);
    EXPECT_EQ(question, responder.seen()[0].text);
    if (!yes)
      EXPECT_EQ(theirs, readFile(path));
  }
  const std::string saved = readFile(path);
  EXPECT_NE(std::string::npos, saved.find("3d name Harbour Watch")) << saved;
  EXPECT_EQ(std::string::npos, saved.find("# changed by another program")) << saved;
  // What the editor wrote is what the next Save finds: it asks nothing.
  {
    foxtest::Responder responder;
    ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
    EXPECT_EQ(0u, responder.seen().size());
    EXPECT_EQ(0, responder.unexpected());
  }
  EXPECT_EQ(saved, readFile(path));
  host().family<korvStandin::CommonViewFamily>()->windows().close();
}

// A file that cannot be read is named with the reason, in a box and on standard error,
// and the overlay being edited is kept: a folder, a name that is not there and (not as
// root, whom permissions do not bind) a file the person may not read.
TEST_F(OverlayEditorDialogTest, AFileThatCannotBeReadIsToldWithTheReasonUnprivileged)
{
  TempDir dir;
  writeFile(dir / "harbour.gog", HARBOUR_GOG);
  fileDialogs().scriptAnswer(dir / "harbour.gog");
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  const std::vector<std::string> loaded = rows();
  ASSERT_EQ(4u, loaded.size());
  std::filesystem::create_directory(dir / "folder.gog");
  writeFile(dir / "locked.gog", HARBOUR_GOG);
  ASSERT_EQ(0, ::chmod((dir / "locked.gog").c_str(), 0));
  struct Case
  {
    std::string path;
    std::string why;
  };
  std::vector<Case> cases = {{dir / "folder.gog", "it is a folder, not a file"}, {dir / "gone.gog", "no such file"}};
  if (::geteuid() != 0)
    cases.push_back({dir / "locked.gog", "it cannot be read (permission denied)"});
  // A pipe no one writes to, a device and a socket are named for what they are, not
  // waited on or read for ever.
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir.path()))
    if (thing.kind != "folder")
      cases.push_back({thing.path, "it " + thing.refusal});
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.path);
    const std::size_t before = boxes.size();
    fileDialogs().scriptAnswer(c.path);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string told = "Cannot load \"" + c.path + "\": " + c.why + ". The overlay being edited is kept.";
    ASSERT_EQ(before + 1, boxes.size());
    EXPECT_EQ(told, boxes.back().message);
    EXPECT_NE(std::string::npos, errors.find(told)) << errors;
    EXPECT_EQ(loaded, rows());
    EXPECT_EQ(dir / "harbour.gog", widget(dialog_->fileField()).valueText);
  }
}

// A file the person may not write (read-only bits) is kept by Save, which names it and
// the reason. Save As, the file's name chosen in its dialog, asks in a message box of
// the host's toolkit and replaces it only when answered yes (the new file stays
// read-only); a host without windows to ask in refuses it as Save does. Permissions
// bind no root: shapewright_tests_unprivileged runs this as another user.
TEST_F(OverlayEditorDialogTest, AWriteProtectedFileIsReplacedOnlyWhenSaveAsIsAnsweredYesUnprivileged)
{
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not hold for root (shapewright_tests_unprivileged runs this)";
  TempDir dir;
  const std::string path = dir / "harbour.gog";
  writeFile(path, HARBOUR_GOG);
  ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
  fileDialogs().scriptAnswer(path);
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  ASSERT_EQ(4u, rows().size());
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  ASSERT_TRUE(boxes.empty()) << boxes.front().message;
  const std::string refused = "cannot write \"" + path + "\": it is write-protected. The overlay was not saved; the "
                              "file is as it was.";

  // Save: refused, by name and reason, with the way out.
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(refused + " Save As can replace it after asking, or save the overlay under another name.",
            boxes[0].message);
  EXPECT_EQ(HARBOUR_GOG, readFile(path));
  // Save As with no window to ask in: refused the same way.
  fileDialogs().scriptAnswer(path);
  ASSERT_TRUE(driver().click(button(SAVE_AS)));
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(refused, boxes[1].message);
  EXPECT_EQ(HARBOUR_GOG, readFile(path));

  // With the host's windows: Save As asks, and No keeps the file as it was.
  std::string error;
  ASSERT_TRUE(host().family<korvStandin::CommonViewFamily>()->openHostWindows("", error)) << error;
  const std::string question = "\"" + path + "\" is write-protected.\nReplace it with this overlay all the same? "
                               "The new file stays write-protected.";
  for (const bool yes : {false, true})
  {
    SCOPED_TRACE(yes ? "yes" : "no");
    foxtest::Responder responder;
    responder.then(foxtest::click(yes ? FX::FXMessageBox::ID_CLICKED_YES : FX::FXMessageBox::ID_CLICKED_NO));
    fileDialogs().scriptAnswer(path);
    ASSERT_TRUE(driver().click(button(SAVE_AS)));
    EXPECT_EQ(0u, responder.pending());
    EXPECT_EQ(0, responder.unexpected());
    ASSERT_EQ(1u, responder.seen().size());
    EXPECT_EQ("Overlay Editor", responder.seen()[0].title);
    EXPECT_NE(std::string::npos, responder.seen()[0].text.find(question)) << responder.seen()[0].text;
    EXPECT_EQ(2u, boxes.size()) << boxes.back().message;
    if (!yes)
      EXPECT_EQ(HARBOUR_GOG, readFile(path));
  }
  // Yes: replaced whole (its comment first, as it was), still read-only, loaded into the
  // host; nothing else beside it.
  const std::string saved = readFile(path);
  const std::vector<std::string> lines = swTest::lines(saved);
  EXPECT_EQ(4, std::count(lines.begin(), lines.end(), "start")) << saved;
  EXPECT_NE(std::string::npos, saved.find("3d name Harbour Watch")) << saved;
  EXPECT_EQ(0u, saved.find("# A GOG overlay\nversion 2\nstart\n")) << saved;
  struct stat info;
  ASSERT_EQ(0, ::stat(path.c_str(), &info));
  EXPECT_EQ(0444u, info.st_mode & 07777);
  EXPECT_NE(nullptr, display().gogs().findByName(path));
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    entries.push_back(entry.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{"harbour.gog"}, entries);
  // It is still write-protected: the next Save refuses it again.
  ASSERT_TRUE(driver().click(handle(dialog_->saveButton())));
  ASSERT_EQ(3u, boxes.size());
  EXPECT_EQ(0u, boxes[2].message.find(refused)) << boxes[2].message;
  EXPECT_EQ(saved, readFile(path));
  host().family<korvStandin::CommonViewFamily>()->windows().close();
}
}

namespace
{
// The example overlay of the docs (a circle, a polygon, a line and an annotation).
std::string harbourGog()
{
  const char* source = std::getenv("KORV_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/examples/gog/harbour.gog";
}

// The widgets under `root`, depth first in creation order.
void treeOrder(const korvStandin::WidgetDriver& driver, void* root, std::vector<void*>& out)
{
  const korvStandin::Widget* w = driver.widget(root);
  if (w == nullptr)
    return;
  out.push_back(root);
  for (void* child : w->children)
    treeOrder(driver, child, out);
}

// The point editors of the dialog's shape panel a person can reach now: each latitude
// field (the field after a "Lat:" label) with the line under its page's fields.
struct PointFields
{
  void* latitude = nullptr;
  void* longitude = nullptr;
  void* note = nullptr;
};

std::vector<PointFields> pointEditors(const korvStandin::WidgetDriver& driver, void* panel)
{
  std::vector<void*> all;
  treeOrder(driver, panel, all);
  std::vector<PointFields> editors;
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
  {
    const korvStandin::Widget* label = driver.widget(all[i]);
    if (label->kind != korvStandin::WidgetKind::Label || label->text.rfind("Lat:", 0) != 0)
      continue;
    PointFields fields;
    fields.latitude = all[i + 1];
    if (!driver.reachable(fields.latitude))
      continue;
    for (std::size_t j = i + 2; j + 1 < all.size(); ++j)
    {
      const korvStandin::Widget* next = driver.widget(all[j]);
      if (next->kind == korvStandin::WidgetKind::Label && next->text.rfind("Lon:", 0) == 0)
      {
        fields.longitude = all[j + 1];
        break;
      }
    }
    // The page: the fields' matrix, then the line.
    const korvStandin::Widget* matrix = driver.widget(driver.widget(fields.latitude)->parent);
    fields.note = driver.widget(matrix->parent)->children.back();
    editors.push_back(fields);
  }
  return editors;
}

// Every shape kind's panel, in the dialog with the shapes of the example overlay: a
// latitude or longitude typed with commas and Return says on the line under the fields
// what it was read as, or why it was refused, and the line stays through the shape
// taking the point and filling its panel again, until the next text typed or another
// point shown.
TEST_F(OverlayEditorDialogTest, EveryShapesPointEditorSaysWhatItReadOrRefused)
{
  fileDialogs().scriptAnswer(harbourGog());
  ASSERT_TRUE(driver().click(button("...\tLoad a GOG file from file system to edit")));
  ASSERT_EQ((std::vector<std::string>{"Harbour Watch", "Anchorage", "Channel", "Harbour"}), rows());
  add(POLYGON);
  add(TRIANGLE);
  add(15);  // Cone
  const std::string refused36 =
      "Latitude \"36,85\" is not an angle: minutes 85 are not below 60 (a comma separates degrees, minutes and "
      "seconds; a decimal is written with a point): it stays ";
  const struct
  {
    const char* shape;
    std::size_t editor;  // the point editor of the panel, in order
    bool latitude;       // typed into the latitude field, else the longitude
    const char* typed;
    const char* note;    // the line; "..." stands for the field's text after
    const char* field;   // the field's text after; null: not looked at
  } cases[] = {
      {"Harbour Watch", 0, true, "36,85", "", "36 51' 00.00\" N"},
      {"Harbour Watch", 0, true, "48,5", "Lat 48,5 is 48\xC2\xB0 05' 00.00\" N", "48 05' 00.00\" N"},
      {"Harbour Watch", 0, false, "75,30 W", "Lon 75,30 W is 75\xC2\xB0 30' 00.00\" W", "75 30' 00.00\" W"},
      {"Anchorage", 0, true, "36,85", "", "36 51' 00.00\" N"},
      {"Anchorage", 0, false, "75,30 W", "Lon 75,30 W is 75\xC2\xB0 30' 00.00\" W", "75 30' 00.00\" W"},
      {"Channel", 0, true, "48,5", "Lat 48,5 is 48\xC2\xB0 05' 00.00\" N", "48 05' 00.00\" N"},
      {"Harbour", 0, true, "36,85", "", nullptr},
      {"Harbour", 0, true, "48,5", "Lat 48,5 is 48\xC2\xB0 05' 00.00\" N", "48 05' 00.00\" N"},
      {"Polygon 1", 0, true, "48,5", "Lat 48,5 is 48\xC2\xB0 05' 00.00\" N", "48 05' 00.00\" N"},
      {"Polygon 1", 0, false, "7,5 W", "Lon 7,5 W is 7\xC2\xB0 05' 00.00\" W", "7 05' 00.00\" W"},
      {"Triangle 2", 0, true, "36,85", "", nullptr},
      {"Triangle 2", 1, false, "75,30 W", "Lon 75,30 W is 75\xC2\xB0 30' 00.00\" W", "75 30' 00.00\" W"},
      {"Cone 3", 0, true, "48,5", "Lat 48,5 is 48\xC2\xB0 05' 00.00\" N", "48 05' 00.00\" N"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.shape) + ": " + c.typed);
    const std::vector<std::string> names = rows();
    const auto row = std::find(names.begin(), names.end(), c.shape);
    ASSERT_NE(row, names.end());
    ASSERT_TRUE(driver().selectRow(handle(dialog_->shapeList()), static_cast<int>(row - names.begin())));
    std::vector<PointFields> editors = pointEditors(driver(), handle(dialog_->shapePanelFrame()));
    ASSERT_GT(editors.size(), c.editor);
    const PointFields fields = editors[c.editor];
    void* field = c.latitude ? fields.latitude : fields.longitude;
    ASSERT_TRUE(driver().typeText(field, c.typed)) << driver().lastError();
    std::string note = *c.note != '\0' ? c.note : refused36 + driver().widget(field)->valueText;
    EXPECT_EQ(note, swTest::asOneLine(driver().widget(fields.note)->text));
    if (c.field != nullptr)
      EXPECT_EQ(c.field, driver().widget(field)->valueText);
    // The mouse controls' refresh and the panel's own redraw leave it.
    wait(2.5);
    EXPECT_EQ(note, swTest::asOneLine(driver().widget(fields.note)->text));
  }

  // The next text typed says what it says: a plain decimal needs no line.
  Shape* channel = overlay_->findShape("Channel");
  ASSERT_NE(nullptr, channel);
  const std::vector<std::string> names = rows();
  ASSERT_TRUE(driver().selectRow(handle(dialog_->shapeList()),
                                 static_cast<int>(std::find(names.begin(), names.end(), "Channel") - names.begin())));
  PointFields line = pointEditors(driver(), handle(dialog_->shapePanelFrame())).at(0);
  ASSERT_TRUE(driver().typeText(line.latitude, "36,85"));
  EXPECT_NE("", swTest::asOneLine(driver().widget(line.note)->text));
  ASSERT_TRUE(driver().typeText(line.latitude, "36.75"));
  EXPECT_EQ("", swTest::asOneLine(driver().widget(line.note)->text));
  // Another point shown: the line of the one before goes.
  ASSERT_TRUE(driver().typeText(line.latitude, "48,5"));
  EXPECT_NE("", swTest::asOneLine(driver().widget(line.note)->text));
  ASSERT_TRUE(driver().click(driver().find(handle(dialog_), korvStandin::WidgetKind::PushButton, "->\tNext point")));
  EXPECT_EQ("", swTest::asOneLine(driver().widget(line.note)->text));
  EXPECT_EQ("36 57' 00.00\" N", driver().widget(line.latitude)->valueText);
}
}
