// The overlay editor dialog's loading, saving and attaching: an overlay comes from a
// GOG file or from an overlay the host shows, goes back to a GOG file that the host
// then loads in place of its old copy, and may be attached to a host platform, for
// which the dialog makes a "GOG Reference Point" platform marking the origin of the
// overlay's relative coordinates.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/FileRead.h"
#include "core/Constants.h"
#include "core/FileWrite.h"
#include "core/String.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataRecords.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/AttachedGogGui.h"
#include "plugins/shapewright/MouseManager.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/OverlayEditorDialog.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SelectExistingGOGDialog.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/Shape.h"
#include "utils/FileBase.h"

// Last: FOX's definitions include macros (PI, TRUE) that the headers above must not see.
#include <fox-1.6/fx.h>

namespace OverlayEditor
{
namespace
{
// Host overlays are written into the editor at this many significant digits.
constexpr int HOST_GOG_PRECISION = 12;

enum class Answer
{
  YES,
  NO,
  NOT_ASKED,  // the host has no windows to ask in
};

// Asks the person, in a message box of the host's toolkit over its main window,
// whether a write-protected file chosen in Save As is to be replaced all the same.
// The path is shown whole, with what a window cannot show written out, and goes into
// the text as an argument, never as the format.
Answer askToReplaceWriteProtected(const std::string& fileName)
{
  FX::FXApp* app = PICommon::getApplication();
  if (app == nullptr)
    return Answer::NOT_ASKED;
  const std::string text = "\"" + korvCore::quotedForMessage(fileName, std::string::npos) +
                           "\" is write-protected.\nReplace it with this overlay all the same? The new file stays "
                           "write-protected.";
  FX::FXWindow* owner = PICommon::getMainWindow();
  const FX::FXuint answer =
      owner != nullptr ? FX::FXMessageBox::question(owner, FX::MBOX_YES_NO, "Overlay Editor", "%s", text.c_str())
                       : FX::FXMessageBox::question(app, FX::MBOX_YES_NO, "Overlay Editor", "%s", text.c_str());
  return answer == FX::MBOX_CLICKED_YES ? Answer::YES : Answer::NO;
}

// Asks whether Save is to replace a file that another program changed since the
// overlay was loaded from it (or last saved to it).
Answer askToReplaceChanged(const std::string& fileName)
{
  FX::FXApp* app = PICommon::getApplication();
  if (app == nullptr)
    return Answer::NOT_ASKED;
  const std::string text = korvCore::quotedForMessage(fileName, std::string::npos) +
                           " changed on disk since it was loaded. Replace it?";
  FX::FXWindow* owner = PICommon::getMainWindow();
  const FX::FXuint answer =
      owner != nullptr ? FX::FXMessageBox::question(owner, FX::MBOX_YES_NO, "Overlay Editor", "%s", text.c_str())
                       : FX::FXMessageBox::question(app, FX::MBOX_YES_NO, "Overlay Editor", "%s", text.c_str());
  return answer == FX::MBOX_CLICKED_YES ? Answer::YES : Answer::NO;
}
}

// ---------------------------------------------------------------------------
// Attaching

int OverlayEditorDialog::onCmdAttach(PIObject*, void* data)
{
  if (data != nullptr)
  {
    const unsigned long id = *static_cast<const unsigned long*>(data);
    if (id == 0)
      return 1;
    korvCore::Vec3 position(0.0, 0.0, 0.0);
    korvCore::Vec3 orientation(0.0, 0.0, 0.0);
    findDefaultRefLla_(id, position, orientation);
    createRelativeReferencePlatform_(position, orientation);
    converter_->setReferenceLla(position, referencePlatform_);
    overlay_->setAttachedPlatformId(id, converter_, attachGui_->centerOnHost());
    if (currentShape_ != nullptr)
    {
      currentShape_->fillGui();
      if (currentShape_->mouseTool() != nullptr)
        mouseManager_->setCurrentMouseTool(currentShape_->mouseTool(), true);
    }
    return 1;
  }
  if (overlay_->attachedPlatformId() == 0)
    return 1;
  if (referencePlatform_ != 0)
  {
    PIData::removePlatformBeamOrGate(referencePlatform_, false);
    referencePlatform_ = 0;
  }
  overlay_->setAttachedPlatformId(0, nullptr, false);
  if (currentShape_ != nullptr)
    currentShape_->fillGui();
  return 1;
}

void OverlayEditorDialog::findDefaultRefLla_(unsigned long platformId, korvCore::Vec3& position,
                                             korvCore::Vec3& orientation)
{
  PIData::PIPlatformPoint point;
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  frame.originLla = PIData::PI_INVALID_POINT;
  frame.verticalDatum = PIData::PI_VERTDATUM_WGS84;
  frame.magneticVariance = PI_MAGVAR_TRUE;
  const bool failed = PIData::getDataPoint(platformId, 0.0, &point, PIData::PI_RETRIEVE_CURRENT, frame);
  const PIData::PIPoint& p = point.position;
  if (!failed && p.x != PIData::PI_INVALID_DOUBLE && p.y != PIData::PI_INVALID_DOUBLE &&
      p.z != PIData::PI_INVALID_DOUBLE)
  {
    position = korvCore::Vec3(p.x, p.y, p.z);
    const PIData::PIPoint& o = point.orientation;
    if (o.x != PIData::PI_INVALID_DOUBLE && o.y != PIData::PI_INVALID_DOUBLE && o.z != PIData::PI_INVALID_DOUBLE)
      orientation = korvCore::Vec3(o.x, o.y, o.z);
    else
      orientation = korvCore::Vec3(0.0, 0.0, 0.0);
    return;
  }
  double lat = 0.0, lon = 0.0, alt = 0.0;
  if (PIKorvid::getEyePosition(&lat, &lon, &alt) == 0)
  {
    position = korvCore::Vec3(lat, lon, 0.0);
    orientation = korvCore::Vec3(0.0, 0.0, 0.0);
  }
}

void OverlayEditorDialog::createRelativeReferencePlatform_(const korvCore::Vec3& position,
                                                           const korvCore::Vec3& orientation)
{
  if (referencePlatform_ != 0)
    PIData::removePlatformBeamOrGate(referencePlatform_, false);
  PIData::PIPlatformHeader header;
  header.name = "GOG Reference Point";
  header.iconName = "x2";
  header.originalId = 0;
  PIData::PIPlatformPoint point;
  point.position = PIData::PIPoint{position.lat(), position.lon(), position.alt()};
  point.orientation = PIData::PIPoint{orientation.x(), orientation.y(), orientation.z()};
  point.velocity = PIData::PI_INVALID_POINT;
  point.extraPoint = PIData::PI_INVALID_POINT;
  point.time = -1.0;
  PIData::PICoordReferenceFrame frame = PIData::PI_DEFAULT_REFFRAME;
  PIData::getScenarioCoordReferenceFrame(&frame);
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  point.frame = frame;
  referencePlatform_ = PIData::createPlatform(&header, &point);
  PICommon::forceOpenGLRedraw();
}

void OverlayEditorDialog::scenarioEntityRemoved(unsigned long id)
{
  if (id == 0 || id != overlay_->attachedPlatformId())
    return;
  overlay_->setAttachedPlatformId(0, nullptr, false);
  attachGui_->setAttachPlatform(0);
}

// ---------------------------------------------------------------------------
// Loading

int OverlayEditorDialog::onCmdLoadOverlay(PIObject*, void*)
{
  const std::string name = PICommon::showFileLoadDialog("Load Overlay File", "LastOverlayEditorLoadFile",
                                                        korvCore::ALL_GOG_FILE_PATTERNS, "SETTINGS", false, nullptr,
                                                        std::string());
  if (name.empty())
    return 1;
  // A file that cannot be read says why (as every reader of the suite words it: what is
  // no file, a pipe or a device, refused at once), on standard error and in a box; the
  // overlay being edited stays as it is.
  korvCore::InputFile file(name);
  if (!file.isOpen())
  {
    const std::string message = "Cannot load \"" + korvCore::quotedForMessage(name, std::string::npos) +
                                "\": " + file.reason() + ". The overlay being edited is kept.";
    std::cerr << "Overlay Editor: " << message << std::endl;
    PICommon::debugMsgBox("Overlay Editor", message, this);
    return 1;
  }
  loadOverlay_(file, name, 0);
  // What Save is to find there still, or ask about.
  loadedRecord_ = loadedFile_ == name ? file.record() : korvCore::FileReadRecord();
  return 1;
}

int OverlayEditorDialog::onCmdLoadExisting(PIObject*, void*)
{
  if (chooser_ == nullptr)
    chooser_ = new SelectExistingGOGDialog(makeCallbackFunctor(this, &OverlayEditorDialog::onCmdExistingGogSelected));
  chooser_->show();
  return 1;
}

bool OverlayEditorDialog::serializeHostGog_(void* handle, std::ostream& out)
{
  out.precision(HOST_GOG_PRECISION);
  return PIKorvid::serializeGOGToStream(handle, out) == 0;
}

int OverlayEditorDialog::onCmdExistingGogSelected(PIObject*, void*)
{
  if (chooser_ == nullptr)
    return 1;
  std::string name;
  unsigned long hostId = 0;
  chooser_->getSelection(name, hostId);
  void* handle = name.empty() ? nullptr : PIKorvid::getGOGObject(name);
  if (handle == nullptr)
    return 1;
  std::stringstream text;
  if (!serializeHostGog_(handle, text))
    return 1;
  loadOverlay_(text, name, hostId);
  chooser_->hide();
  return 1;
}

void OverlayEditorDialog::loadGogs(const std::vector<void*>& gogHandles)
{
  bool selected = false;
  for (void* handle : gogHandles)
  {
    const unsigned long host = PIKorvid::getGOGHost(handle);
    std::string name;
    if (PIKorvid::getGOGFilename(handle, &name) != 0)
      continue;
    std::stringstream text;
    if (!serializeHostGog_(handle, text))
      continue;
    const std::vector<Shape*> shapes = loadOverlay_(text, name, host);
    if (selected || shapes.empty())
      continue;
    selected = true;
    for (int row = shapeList_->getNumItems() - 1; row >= 0; --row)
    {
      auto* shape = static_cast<Shape*>(shapeList_->getItemData(row));
      if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end())
        continue;
      shapeList_->deselectAll();
      shapeList_->setSelectedItem(row);
      setCurrentShape_(shape);
      updateListManipulationButtons_();
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Saving

bool OverlayEditorDialog::saveGog_(const std::string& fileName, bool chosen)
{
  if (!chosen && !incompleteFile_.empty() && fileName == incompleteFile_)
  {
    PICommon::debugMsgBox("Overlay Editor",
                          fileName +
                              " did not load completely: Save would replace it with only what the editor holds, "
                              "and it was not saved. Save it with Save As (under this name or another).",
                          this);
    return false;
  }
  SerializeToGog writer;
  writer.setFileComments(overlay_->comments());
  std::vector<std::string> leftOut;
  overlay_->serializeShapes(writer, &leftOut);
  std::ostringstream text;
  writer.writeTo(text, static_cast<unsigned int>(preferences_->precision()));
  const std::string contents = text.str();
  // Save replaces the file it loaded only while it is what was loaded (or last saved).
  korvCore::FileWriteOptions options;
  if (!chosen && fileName == loadedFile_ && loadedRecord_.taken)
    options.readBefore = &loadedRecord_;
  korvCore::FileWriteResult written = korvCore::writeFileWhole(fileName, contents, options);
  if (written.failure == korvCore::FileWriteFailure::CHANGED_ON_DISK)
  {
    if (askToReplaceChanged(fileName) != Answer::YES)
      return false;
    written = korvCore::writeFileWhole(fileName, contents, korvCore::FileWriteOptions());
  }
  if (written.failure == korvCore::FileWriteFailure::WRITE_PROTECTED && chosen)
  {
    // A name chosen in Save As: the person may replace the file all the same.
    const Answer answer = askToReplaceWriteProtected(fileName);
    if (answer == Answer::NO)
      return false;
    if (answer == Answer::YES)
    {
      korvCore::FileWriteOptions replace;
      replace.replaceWriteProtected = true;
      written = korvCore::writeFileWhole(fileName, contents, replace);
    }
  }
  if (!written.written())
  {
    // Nothing of the file changed: the host keeps the overlay it has.
    std::string message = written.error + ". The overlay was not saved; the file is as it was.";
    if (written.failure == korvCore::FileWriteFailure::WRITE_PROTECTED && !chosen)
      message += " Save As can replace it after asking, or save the overlay under another name.";
    PICommon::debugMsgBox("Overlay Editor", message, this);
    return false;
  }
  if (fileName == incompleteFile_)
    incompleteFile_.clear();
  loadedFile_ = fileName;
  loadedRecord_ = written.record;
  takeAsSaved_();

  void* existing = PIKorvid::getGOGObject(fileName);
  if (existing != nullptr)
    PIKorvid::unloadGOGFile(existing);
  if (overlay_->gogId() != nullptr && overlay_->gogId() != existing)
    PIKorvid::showGOGFile(overlay_->gogId(), true);
  void* loaded = PIKorvid::loadGOGFile(fileName, overlay_->attachedPlatformId(), true);
  overlay_->setGogId(loaded);
  if (loaded != nullptr)
    PIKorvid::showGOGFile(loaded, false);
  fileField_->setValue(fileName);

  // A shape without its points or its size yet writes nothing: the person is told which.
  if (!leftOut.empty())
  {
    std::string names;
    for (const std::string& name : leftOut)
      names += (names.empty() ? "\"" : ", \"") + name + "\"";
    PICommon::debugMsgBox("Overlay Editor",
                          fileName + ": " + std::to_string(leftOut.size()) +
                              (leftOut.size() == 1 ? " shape was" : " shapes were") +
                              " not saved, having no points or no size yet: " + names + ".",
                          this);
  }
  return true;
}

int OverlayEditorDialog::onCmdSave(PIObject*, void*)
{
  const std::string name = fileField_->getValueText();
  if (name.empty())
    return 1;
  // A name the overlay was not loaded from or saved to may be another file of the person's.
  if (name != loadedFile_)
    saveAs_(name);
  else
    saveGog_(name, false);
  return 1;
}

int OverlayEditorDialog::onCmdSaveAs(PIObject*, void*)
{
  saveAs_(std::string());
  return 1;
}

void OverlayEditorDialog::saveAs_(const std::string& offered)
{
  const std::string name = PICommon::showFileSaveDialog("Save Overlay File", "LastOverlayEditorSaveFile",
                                                        korvCore::GOG_FILE_SAVE_PATTERNS, true, "SETTINGS", nullptr,
                                                        offered);
  if (name.empty())
    return;
  if (saveGog_(name, true))
    saveButton_->enable();
}
}
