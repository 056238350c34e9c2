/*
 * Runs one quick sketch at a time: a command clones a registered prototype into a private overlay
 * and hands its mouse tool to the mouse manager. When drawing ends, the draw-done callback writes
 * the sketch to a new GOG file, has the host load that file and drops the sketch, so finished
 * shapes live on as loaded overlays. The attach mode and the picked platform matter only at that
 * save. Because the save can run inside the sketch's own tool, the dropped shape waits in retired_
 * until a later command deletes it.
 */
#include "plugins/shapewright/QuickDrawManager.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

#include "core/FileWrite.h"
#include "core/String.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataRecords.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/PIKorvidPrefRules.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/shapewright/MouseManager.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/Shape.h"
#include "plugins/shapewright/ShapeRegistry.h"
#include "utils/FileBase.h"
#include "utils/NewFile.h"

namespace OverlayEditor
{
namespace
{
// These names both register the actions and address them in setActionChecked, so one constant
// serves both uses; a mismatch would leave a check mark stuck.
const char* const RED_ACTION = "Red Shape Color";
const char* const BLUE_ACTION = "Blue Shape Color";
const char* const YELLOW_ACTION = "Yellow Shape Color";
const char* const GREEN_ACTION = "Green Shape Color";
const char* const ORANGE_ACTION = "Orange Shape Color";
const char* const PURPLE_ACTION = "Purple Shape Color";
const char* const WHITE_ACTION = "White Shape Color";
const char* const BLACK_ACTION = "Black Shape Color";
const char* const ATTACH_ACTION = "Attach Quick Shape";
const char* const PICK_ACTION = "Pick Attach Platform";
const char* const AUTO_GOG_DIR = "AutoSaveGogDir";
const char* const AUTO_GOG_DIR_DIALOG = "AutoSaveGogDirDialog";
const char* const ORGANIZATION_NAME = "Brenhold";

typedef int (QuickDrawManager::*Handler)(PIObject*, void*);

// Anything at the path, also a directory or a dangling link.
bool pathExists(const std::string& path)
{
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}
}

// ---------------------------------------------------------------------------
// PlatformSelectListener

QuickDrawManager::PlatformSelectListener::~PlatformSelectListener() = default;

// Picking stores the platform for later saves but does not switch attach mode on. An id of 0 is
// ignored, so an earlier pick survives.
void QuickDrawManager::PlatformSelectListener::platformSelected(unsigned long id)
{
  if (id == 0 || manager_ == nullptr)
    return;
  manager_->attachPlatformId_ = id;
  manager_->platformTool_->clearSelected();
  manager_->updateAttachNotification_();
}

// Covers the tool being ended from elsewhere, so the menu does not go on showing picking as
// active.
void QuickDrawManager::PlatformSelectListener::deactivated() { PICommon::setActionChecked(PICK_ACTION, false); }

// ---------------------------------------------------------------------------
// QuickDrawManager

QuickDrawManager::QuickDrawManager(const std::string& group, Preferences& prefs, MouseManager& mouseManager,
                                   const ShapeRegistry& registry)
  : prefs_(prefs),
    mouseManager_(mouseManager),
    registry_(registry),
    overlay_(new Overlay),
    platformTool_(new PlatformMouseTool),
    pointConverter_(new PointConverter)
{
  platformTool_->deactivate();

  struct Action
  {
    const char* text;
    Handler handler;
    bool color;
  };
  static const Action kActions[] = {
      {"Quick Free Draw", &QuickDrawManager::onCmdFreeDraw, false},
      {"Quick Circle Draw", &QuickDrawManager::onCmdCircleDraw, false},
      {"Quick Line Draw", &QuickDrawManager::onCmdLineDraw, false},
      {"Quick Poly Draw", &QuickDrawManager::onCmdPolyDraw, false},
      {"Quick Rectangle Draw", &QuickDrawManager::onCmdRectDraw, false},
      {"Quick Triangle Draw", &QuickDrawManager::onCmdTriangleDraw, false},
      {"Remove Last Quick Shape", &QuickDrawManager::onCmdRemoveLastQuickShape, false},
      {"Remove All Quick Shapes", &QuickDrawManager::onCmdRemoveAllQuickShapes, false},
      {"Set Quick Shape Directory", &QuickDrawManager::onCmdSetQuickDrawDir, false},
      {ATTACH_ACTION, &QuickDrawManager::onCmdToggleAttachMode, false},
      {PICK_ACTION, &QuickDrawManager::onCmdPickAttachplatform, false},
      {RED_ACTION, &QuickDrawManager::onCmdRed, true},
      {BLUE_ACTION, &QuickDrawManager::onCmdBlue, true},
      {YELLOW_ACTION, &QuickDrawManager::onCmdYellow, true},
      {GREEN_ACTION, &QuickDrawManager::onCmdGreen, true},
      {ORANGE_ACTION, &QuickDrawManager::onCmdOrange, true},
      {PURPLE_ACTION, &QuickDrawManager::onCmdPurple, true},
      {WHITE_ACTION, &QuickDrawManager::onCmdWhite, true},
      {BLACK_ACTION, &QuickDrawManager::onCmdBlack, true},
  };
  // The colour names are collected so that updateColor_ can treat those actions as a radio group.
  for (const Action& action : kActions)
  {
    if (action.color)
      colorActionNames_.push_back(action.text);
    PICommon::createAction(group, action.text, makeCallbackFunctor(this, action.handler));
  }

  // Must follow the loop: it checks the green action, which has to exist, and walks
  // colorActionNames_. No sketch exists yet, so it only sets the starting colour and the marks.
  onCmdGreen(nullptr, nullptr);
  drawDone_ = makeCallbackFunctor(this, &QuickDrawManager::onCmdAutoSaveCurrentShape);
  mouseManager_.setDrawDoneCallback(drawDone_);
  platformListener_ = std::make_shared<PlatformSelectListener>(this);
  platformTool_->setListener(platformListener_);
}

// Everything that could call back is unhooked before anything is destroyed. An unfinished sketch
// is discarded here, not saved.
QuickDrawManager::~QuickDrawManager()
{
  if (prefs_.autoDelete())
    deleteAllGogFiles_();
  // The listener holds a plain pointer to this manager, so the tool must let go of it first.
  platformTool_->setListener(std::shared_ptr<PlatformMouseListener>());
  platformListener_.reset();
  if (attachTextId_ != 0)
    PIKorvid::removeScreenText(attachTextId_);
  // Ending a tool can report the end of drawing. Without this, clearMouseTool below could start a
  // save in the middle of destruction.
  if (currentShape_ != nullptr && currentShape_->mouseTool() != nullptr)
    currentShape_->mouseTool()->setDrawDoneCallback(nullptr);
  // The mouse manager outlives this manager: it must not call back into it.
  if (mouseManager_.drawDoneCallback() == drawDone_)
    mouseManager_.setDrawDoneCallback(nullptr);
  // The current tool may belong to the sketch or be platformTool_, so the mouse manager must drop
  // it before either is deleted.
  mouseManager_.clearMouseTool();
  overlay_->clearShapes(false);
  currentShape_ = nullptr;
  retired_.reset();
  pointConverter_.reset();
  platformTool_.reset();
  overlay_.reset();
}

int QuickDrawManager::onCmdFreeDraw(PIObject*, void*)
{
  addShape_("Free Draw");
  return 1;
}

int QuickDrawManager::onCmdCircleDraw(PIObject*, void*)
{
  addShape_("Circle");
  return 1;
}

int QuickDrawManager::onCmdLineDraw(PIObject*, void*)
{
  addShape_("Line");
  return 1;
}

int QuickDrawManager::onCmdPolyDraw(PIObject*, void*)
{
  addShape_("Polygon");
  return 1;
}

int QuickDrawManager::onCmdRectDraw(PIObject*, void*)
{
  addShape_("Rectangle");
  return 1;
}

int QuickDrawManager::onCmdTriangleDraw(PIObject*, void*)
{
  addShape_("Triangle");
  return 1;
}

// Takes back one step per call: the sketch being drawn if there is one, otherwise the newest saved
// shape together with its file.
int QuickDrawManager::onCmdRemoveLastQuickShape(PIObject*, void*)
{
  deleteRetired_();
  if (currentShape_ != nullptr)
  {
    dropCurrentShape_();
    return 1;
  }
  if (loadedOverlays_.empty() || savedFiles_.empty())
    return 1;
  // Saving appends to both lists together, so their last entries belong to the same shape even
  // when savedFiles_ is longer.
  PIKorvid::unloadGOGFile(loadedOverlays_.back());
  UTILS::fileRemove(savedFiles_.back());
  loadedOverlays_.pop_back();
  savedFiles_.pop_back();
  return 1;
}

int QuickDrawManager::onCmdRemoveAllQuickShapes(PIObject*, void*)
{
  removeAllShapes();
  return 1;
}

void QuickDrawManager::removeAllShapes()
{
  deleteRetired_();
  dropCurrentShape_();
  for (void* overlay : loadedOverlays_)
    PIKorvid::unloadGOGFile(overlay);
  // savedFiles_ is kept, so the files stay on disk and auto-delete can still remove them at exit.
  // After two saves, a remove-all and one more save, the lists hold one overlay and three files,
  // and the last entries still match.
  loadedOverlays_.clear();
}

int QuickDrawManager::onCmdSetQuickDrawDir(PIObject*, void*)
{
  // saveDir_ supplies the starting directory and may create and store the default one on the way.
  // An empty answer leaves the setting unchanged.
  const std::string directory = PICommon::showDirectorySelectDialog("Select Quick-Draw Shape Directory",
                                                                    AUTO_GOG_DIR_DIALOG, "SETTINGS", nullptr, saveDir_());
  if (!directory.empty())
    PIGUI::PIRegistry::setValue(AUTO_GOG_DIR, korvCore::toNativeSeparators(directory));
  return 1;
}

int QuickDrawManager::onCmdToggleAttachMode(PIObject*, void*)
{
  attachMode_ = !attachMode_;
  PICommon::setActionChecked(ATTACH_ACTION, attachMode_);
  updateAttachNotification_();
  return 1;
}

int QuickDrawManager::onCmdPickAttachplatform(PIObject*, void*)
{
  // The same action starts and stops picking, depending on whether the tool is active now.
  if (platformTool_->isActive())
  {
    mouseManager_.clearMouseTool();
    PICommon::setActionChecked(PICK_ACTION, false);
  }
  else
  {
    mouseManager_.setCurrentMouseTool(platformTool_.get(), true);
    PICommon::setActionChecked(PICK_ACTION, true);
  }
  return 1;
}

int QuickDrawManager::setColor_(unsigned int color, const std::string& actionName)
{
  shapeColor_ = color;
  updateColor_(actionName);
  return 1;
}

// The colours are packed as red, green, blue, alpha from the high byte down. Orange, 0xFFAA00FF,
// is red 255, green 170, blue 0 and fully opaque; black has only its alpha byte set.
int QuickDrawManager::onCmdRed(PIObject*, void*) { return setColor_(0xFF0000FFu, RED_ACTION); }
int QuickDrawManager::onCmdBlue(PIObject*, void*) { return setColor_(0x0000FFFFu, BLUE_ACTION); }
int QuickDrawManager::onCmdYellow(PIObject*, void*) { return setColor_(0xFFFF00FFu, YELLOW_ACTION); }
int QuickDrawManager::onCmdGreen(PIObject*, void*) { return setColor_(0x00FF00FFu, GREEN_ACTION); }
int QuickDrawManager::onCmdOrange(PIObject*, void*) { return setColor_(0xFFAA00FFu, ORANGE_ACTION); }
int QuickDrawManager::onCmdPurple(PIObject*, void*) { return setColor_(0xFF00FFFFu, PURPLE_ACTION); }
int QuickDrawManager::onCmdWhite(PIObject*, void*) { return setColor_(0xFFFFFFFFu, WHITE_ACTION); }
int QuickDrawManager::onCmdBlack(PIObject*, void*) { return setColor_(0x000000FFu, BLACK_ACTION); }

void QuickDrawManager::updateColor_(const std::string& actionName)
{
  // Recolours just the sketch in progress; shapes already saved keep the colour in their files.
  // Then exactly the named colour action is left checked.
  setCurrentShapeColor_();
  for (const std::string& name : colorActionNames_)
    PICommon::setActionChecked(name, name == actionName);
}

void QuickDrawManager::setCurrentShapeColor_()
{
  // The cast gives null both when there is no sketch and when the shape has no line style, so
  // either case does nothing.
  if (auto* line = dynamic_cast<BaseLineShape*>(currentShape_))
    line->setLineColor(colorRed(shapeColor_), colorGreen(shapeColor_), colorBlue(shapeColor_), colorAlpha(shapeColor_));
}

void QuickDrawManager::addShape_(const std::string& prototypeName)
{
  deleteRetired_();
  // Starting a new sketch finishes the one in progress as if its drawing had ended, so it is
  // saved, not lost.
  if (currentShape_ != nullptr)
    onCmdAutoSaveCurrentShape(nullptr, nullptr);
  const Shape* prototype = registry_.getShapeByName(prototypeName);
  Shape* shape = prototype != nullptr ? prototype->clone() : nullptr;
  if (shape == nullptr)
    return;
  // The previous save may have attached the overlay to a platform. Each sketch starts unattached
  // and is attached again, if wanted, when it is saved.
  overlay_->setAttachedPlatformId(0, nullptr, false);
  overlay_->addShape(shape);
  shape->setShowPoints(false);
  shape->setName(getUniqueName_(shape->name()));
  shape->setAnchorCenter(true);
  // Has to be set before the colour call, which works on currentShape_.
  currentShape_ = shape;
  setCurrentShapeColor_();
  if (shape->mouseTool() != nullptr)
    mouseManager_.setCurrentMouseTool(shape->mouseTool(), true);
}

std::string QuickDrawManager::getUniqueName_(const std::string& base)
{
  for (;;)
  {
    const std::string candidate = base + " " + std::to_string(nameCounter_);
    if (nameCounter_ < INT_MAX)
      ++nameCounter_;
    if (overlay_->findShape(candidate) == nullptr)
      return candidate;
  }
}

// Although const, this writes the registry the first time: the default is stored, so later calls
// return at the first test.
std::string QuickDrawManager::saveDir_() const
{
  std::string directory = PIGUI::PIRegistry::getValue(AUTO_GOG_DIR);
  if (!directory.empty())
    return directory;
  const std::string home = korvCore::getEnvVar("HOME");
  directory = home + "/.config" + "/" + ORGANIZATION_NAME + "/gog/";
  // With HOME unset or the directory impossible to create, the current directory is used, and that
  // choice is stored as well.
  if (home.empty() || UTILS::makePath(directory) != 0)
    directory = ".";
  PIGUI::PIRegistry::setValue(AUTO_GOG_DIR, korvCore::toNativeSeparators(directory));
  return directory;
}

// Serves as the draw-done callback and is also called by addShape_. A repeated call after the
// sketch is gone returns at once, because currentShape_ is null by then.
int QuickDrawManager::onCmdAutoSaveCurrentShape(PIObject*, void*)
{
  if (currentShape_ == nullptr)
    return 1;
  const std::string directory = saveDir_();
  const std::string base = currentShape_->name() + "_";
  // Attaching with centring moves the sketch onto the platform, and it must come before
  // serializing so that the file holds the moved points.
  if (attachMode_ && attachPlatformId_ != 0)
    overlay_->setAttachedPlatformId(attachPlatformId_, pointConverter_.get(), true);

  SerializeToGog serializer;
  // A nonzero result, such as for a line with a single point, writes no file; the sketch is then
  // simply dropped below.
  if (overlay_->serializeShapes(serializer) == 0)
  {
    std::ostringstream text;
    serializer.writeTo(text, static_cast<unsigned int>(prefs_.precision()));
    // A new file: the counter moves past every name already taken, and nothing is
    // ever replaced.
    for (;;)
    {
      const std::string path =
          korvCore::toNativeSeparators(directory + "/" + base + std::to_string(fileCounter_) + ".gog");
      std::string reason;
      // createNewFile can itself report EXISTS if something appears at the path after the check,
      // and that leads to the next number too.
      const UTILS::Created created =
          pathExists(path) ? UTILS::Created::EXISTS : UTILS::createNewFile(path, text.str(), reason);
      // Once the counter is at INT_MAX, a taken name falls through to the failure branch instead
      // of overflowing.
      if (created == UTILS::Created::EXISTS && fileCounter_ < INT_MAX)
      {
        ++fileCounter_;
        continue;
      }
      if (created != UTILS::Created::OK)
      {
        PICommon::debugPrint("Failed to create file " + path + " for auto saving GOG: " + reason + "\n");
        // Returns before the drop, so a sketch that could not be written remains the current one.
        return 1;
      }
      void* overlay = PIKorvid::loadGOGFile(path, overlay_->attachedPlatformId(), true);
      // Recorded only when the host loaded the file, and always in both lists, which keeps their
      // last entries paired for removal.
      if (overlay != nullptr)
      {
        loadedOverlays_.push_back(overlay);
        savedFiles_.push_back(path);
      }
      break;
    }
  }
  dropCurrentShape_();
  return 1;
}

void QuickDrawManager::dropCurrentShape_()
{
  Shape* shape = currentShape_;
  if (shape == nullptr)
    return;
  // Cleared first, so that a draw-done report set off by the steps below finds no sketch and
  // cannot save it or drop it twice.
  currentShape_ = nullptr;
  if (shape->mouseTool() != nullptr)
    shape->mouseTool()->setDrawDoneCallback(nullptr);
  mouseManager_.clearMouseTool();
  // After this the overlay no longer holds the shape, and retired_ becomes its owner at the end.
  overlay_->removeShape(shape);
  // Its live overlay goes now (a shape merely deactivated would keep it hidden).
  shape->setShown(false);
  shape->setActive(false);
  // This may run inside the sketch's own tool (its draw-done): the shape, and the
  // tool with it, are deleted later.
  retired_.reset(shape);
}

// Call this only from outside the retired shape's tool, as the commands do on entry: it destroys
// that tool along with the shape.
void QuickDrawManager::deleteRetired_() { retired_.reset(); }

void QuickDrawManager::updateAttachNotification_()
{
  // The old text is removed first, so at most one is on screen and its name matches the platform
  // picked now. An id of 0 means no text is shown.
  if (attachTextId_ != 0)
  {
    PIKorvid::removeScreenText(attachTextId_);
    attachTextId_ = 0;
  }
  if (!attachMode_ || attachPlatformId_ == 0)
    return;
  PIData::PIPlatformHeader header;
  // A nonzero result means the header could not be read, so there is no name to show; the picked
  // id is kept.
  if (PIData::getHeader(attachPlatformId_, &header))
    return;
  const std::string gap(18, ' ');
  const std::string definition = "<ScreenText> <Enabled>FLOAT64(1.0)</Enabled>" + gap + "<Text>STRING(Attach To: " +
                                 header.name + ")</Text>" + gap + "<Font>STRING(arialbd.ttf 12)</Font>" + gap +
                                 "<PosX>FLOAT64(0.0)</PosX>" + gap + "<PosY>FLOAT64(25.0)</PosY>" + gap +
                                 "<TextColor>STRING(0xffffffff)</TextColor>" + gap + "<HAlign>STRING(L)</HAlign>" +
                                 gap + "<VAlign>STRING(T)</VAlign>" + gap + "</ScreenText>";
  // The host fills in the id that the next update or the destructor needs to remove the text.
  PIKorvid::addScreenText(definition, &attachTextId_);
}

void QuickDrawManager::deleteAllGogFiles_()
{
  // Goes through every file still recorded, including those whose overlays removeAllShapes has
  // already unloaded.
  for (const std::string& path : savedFiles_)
    UTILS::fileRemove(path);
  savedFiles_.clear();
}
}
