// Reading an overlay into the editor dialog: GOG text becomes editable shapes, and
// what the editor cannot hold is named to the user before Save would drop it.

#include <cstdint>
#include <istream>
#include <sstream>

#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "framework/common/PIHostWindows.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/AttachedGogGui.h"
#include "plugins/shapewright/GogToSerializer.h"
#include "plugins/shapewright/MouseManager.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/OverlayEditorDialog.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/SerializeToShape.h"
#include "plugins/shapewright/Shape.h"
#include "pluginutils/LoadProgress.h"

namespace OverlayEditor
{
namespace
{
// The name a loaded overlay is saved under: the extension of the file's own name
// (not a dot of a directory) replaced by ".gog", unless it already is ".gog".
std::string gogFileName(const std::string& fileName)
{
  const std::string extension = korvCore::getExtension(fileName);
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.rfind('.');
  const bool ownExtension = !extension.empty() && dot != std::string::npos &&
                            (slash == std::string::npos || dot > slash);
  if (ownExtension && extension == GOG_FILE_EXTENSION)
    return fileName;
  const std::string stem = ownExtension ? fileName.substr(0, dot) : fileName;
  return stem + GOG_FILE_EXTENSION;
}

// The bytes from the stream's position to its end, the position kept; 0 when the
// stream cannot tell.
std::uint64_t streamSize(std::istream& in)
{
  const std::istream::pos_type start = in.tellg();
  if (start < 0 || !in.seekg(0, std::ios::end))
  {
    in.clear();
    return 0;
  }
  const std::istream::pos_type end = in.tellg();
  in.seekg(start);
  return end > start ? static_cast<std::uint64_t>(end - start) : 0;
}
}

std::vector<Shape*> OverlayEditorDialog::loadOverlay_(std::istream& input, const std::string& fileName,
                                                      unsigned long hostId)
{
  // The text is read before anything of the overlay being edited changes: a file
  // that cannot be read, or only part of the way, leaves that overlay, its file name
  // and Save as they are. Shapes for a platform are built about its reference
  // position; the overlay's own converter takes them over once they are added.
  korvCore::Vec3 position(0.0, 0.0, 0.0);
  korvCore::Vec3 orientation(0.0, 0.0, 0.0);
  PointConverter staging;
  SerializeToShape builder(*preferences_);
  GogToSerializer reader;
  if (hostId != 0)
  {
    findDefaultRefLla_(hostId, position, orientation);
    staging.setReferenceLla(position, 0);
    builder.setPointConverter(&staging);
  }
  GogToSerializer::LeftOut leftOut;
  std::vector<std::string> comments;
  int status = 0;
  std::string stopped;
  {
    // A large text is read under the host's progress dialog, which goes once it is read.
    PluginUtils::LoadProgress progress("Overlay Editor", fileName, streamSize(input), this);
    status = reader.load(builder, input, hostId, fileName, &leftOut, &progress, &comments);
    stopped = progress.stoppedText();
  }
  if (status == GogToSerializer::STOPPED)
  {
    PICommon::debugMsgBox("Overlay Editor",
                          fileName + ": loading was cancelled " + stopped +
                              ". Nothing of the file was loaded; the overlay being edited is kept.",
                          this);
    return {};
  }
  if (status != 0)
  {
    PICommon::debugMsgBox("Overlay Editor",
                          fileName + ": the file could not be read. The overlay being edited is kept.", this);
    return {};
  }
  const std::vector<Shape*> built = builder.shapes();

  cleanupPriorGOG_();
  if (hostId != 0)
  {
    createRelativeReferencePlatform_(position, orientation);
    converter_->setReferenceLla(position, referencePlatform_);
  }

  mouseManager_->clearMouseTool();
  updateMouseControls_();
  overlay_->clearShapes(false);
  setCurrentShape_(nullptr);

  overlay_->setGogId(PIKorvid::getGOGObject(fileName));
  overlay_->setAttachedPlatformId(hostId, converter_, false);
  std::vector<Shape*> added;
  for (Shape* shape : built)
  {
    Shape* copy = shape->clone();
    overlay_->addShape(copy);
    added.push_back(copy);
  }
  // Names made from now on go on from the numbers loaded; a shape the text did not name
  // gets one of them, so that no two shapes share a made name.
  countPastNumbersOf_(added);
  for (std::size_t i = 0; i < added.size(); ++i)
  {
    if (!builder.named(built[i]))
      added[i]->setName(getUniqueName_(added[i]->name()));
  }
  overlay_->setComments(std::move(comments));
  setCurrentShapes(overlay_->shapes());
  // A block marked "off" stays hidden (the list shows every shape it fills), as loaded:
  // not a change since.
  bool hidden = false;
  for (std::size_t i = 0; i < added.size(); ++i)
  {
    if (!built[i]->shown())
    {
      added[i]->setShown(false);
      hidden = true;
    }
  }
  if (hidden)
    takeAsSaved_();
  if (overlay_->gogId() != nullptr)
    PIKorvid::showGOGFile(overlay_->gogId(), false);
  attachGui_->setAttachPlatform(overlay_->attachedPlatformId());
  const std::string saveName = gogFileName(fileName);
  fileField_->setValue(saveName);
  saveButton_->enable();
  // Save writes the file the overlay came from without asking; any other name asks first.
  loadedFile_ = fileName;
  loadedRecord_ = korvCore::FileReadRecord();  // the caller that read the file says what it read
  // Save does not replace a file of which the editor holds only a part.
  incompleteFile_ = !leftOut.complete() && hostId == 0 ? fileName : std::string();

  // What the editor cannot hold, and lines the reader did not take, are not lost without
  // a word: Save would drop them.
  if (!leftOut.complete())
  {
    // The file's name on a line of its own, then each thing said as a sentence of its own line.
    std::ostringstream message;
    message << fileName << ":";
    if (leftOut.lineErrors() != 0)
    {
      const std::uint64_t lines = leftOut.lineErrors();
      message << "\n" << korvCore::groupedCount(lines) << (lines == 1 ? " line was" : " lines were")
              << " not understood or refused, and what " << (lines == 1 ? "it says is" : "they say is")
              << " not in the shapes:";
      for (const std::string& line : leftOut.firstLineErrors())
        message << "\n  " << line;
      if (lines > leftOut.firstLineErrors().size())
        message << "\n  " << korvCore::RepeatLimiter::moreText(lines - leftOut.firstLineErrors().size());
    }
    if (leftOut.unheldLines() != 0)
    {
      const std::uint64_t lines = leftOut.unheldLines();
      message << "\n" << korvCore::groupedCount(lines) << (lines == 1 ? " line says" : " lines say")
              << " what the editor's shapes cannot hold, and Save would not write " << (lines == 1 ? "it:" : "them:");
      for (const std::string& line : leftOut.firstUnheldLines())
        message << "\n  " << line;
      if (lines > leftOut.firstUnheldLines().size())
        message << "\n  " << korvCore::RepeatLimiter::moreText(lines - leftOut.firstUnheldLines().size());
    }
    if (leftOut.commentsOnly() != 0)
    {
      const std::uint64_t lines = leftOut.commentsOnly();
      message << "\nIt holds " << korvCore::groupedCount(lines) << (lines == 1 ? " comment line" : " comment lines")
              << " and no shape, and the editor keeps no comments: Save would leave an empty overlay.";
    }
    if (!leftOut.empty())
    {
      const int total = leftOut.total();
      message << "\n" << total << (total == 1 ? " object was" : " objects were") << " left out ("
              << leftOut.describe() << "). The editor cannot hold " << (total == 1 ? "it" : "them")
              << ", and Save will not write " << (total == 1 ? "it." : "them.");
    }
    if (!incompleteFile_.empty())
      message << "\nSave will not replace " << fileName << " with the rest; Save As can.";
    PICommon::debugMsgBox("Overlay Editor", message.str(), this);
  }
  return added;
}
}
