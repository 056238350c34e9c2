#ifndef KORV_PLUGINS_SHAPEWRIGHT_QUICKDRAWMANAGER_H
#define KORV_PLUGINS_SHAPEWRIGHT_QUICKDRAWMANAGER_H

// Quick drawing: host actions that sketch a shape straight into the scene without
// the editor dialog. A sketch is an ordinary editor shape in a private overlay while
// it is drawn; when its mouse tool reports that drawing is done it is written as a
// GOG file into the quick-shape directory (host registry "AutoSaveGogDir", by default
// $HOME/.config/Brenhold/gog/), the host loads that file as a finished overlay
// (attached to the picked platform in attach mode) and the editable shape goes.
//
// The plug-in entry makes one manager at start-up, after its mouse manager and shape
// registry, and deletes it at the end; the constructor creates the 19 actions under
// the given group. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "plugins/shapewright/PlatformMouseTool.h"

class FunctorTwoParams__;
class PIObject;

namespace OverlayEditor
{
class MouseManager;
class Overlay;
class PointConverter;
class Preferences;
class Shape;
class ShapeRegistry;

class QuickDrawManager
{
public:
  // Tells the manager which platform was picked.
  class PlatformSelectListener : public PlatformMouseListener
  {
  public:
    explicit PlatformSelectListener(QuickDrawManager* manager) : manager_(manager) {}
    ~PlatformSelectListener() override;
    // 0 (empty ground) is ignored.
    void platformSelected(unsigned long id) override;
    void deactivated() override;

  private:
    QuickDrawManager* manager_;
  };

  // Creates the actions under `group` ("OverlayEditor"), checks green and hands the
  // mouse manager the draw-done callback. The registry may still be empty.
  QuickDrawManager(const std::string& group, Preferences& prefs, MouseManager& mouseManager,
                   const ShapeRegistry& registry);
  // With auto-delete on, deletes every file saved since start-up. Saved overlays stay
  // loaded in the host.
  virtual ~QuickDrawManager();
  QuickDrawManager(const QuickDrawManager&) = delete;
  QuickDrawManager& operator=(const QuickDrawManager&) = delete;

  // Action handlers; each returns 1.
  int onCmdFreeDraw(PIObject* sender, void* data);
  int onCmdCircleDraw(PIObject* sender, void* data);
  int onCmdLineDraw(PIObject* sender, void* data);
  int onCmdPolyDraw(PIObject* sender, void* data);
  int onCmdRectDraw(PIObject* sender, void* data);
  int onCmdTriangleDraw(PIObject* sender, void* data);
  // Cancels the sketch being drawn, else unloads the newest saved sketch and deletes its file.
  int onCmdRemoveLastQuickShape(PIObject* sender, void* data);
  int onCmdRemoveAllQuickShapes(PIObject* sender, void* data);
  int onCmdSetQuickDrawDir(PIObject* sender, void* data);
  int onCmdToggleAttachMode(PIObject* sender, void* data);
  int onCmdPickAttachplatform(PIObject* sender, void* data);
  int onCmdRed(PIObject* sender, void* data);
  int onCmdBlue(PIObject* sender, void* data);
  int onCmdYellow(PIObject* sender, void* data);
  int onCmdGreen(PIObject* sender, void* data);
  int onCmdOrange(PIObject* sender, void* data);
  int onCmdPurple(PIObject* sender, void* data);
  int onCmdWhite(PIObject* sender, void* data);
  int onCmdBlack(PIObject* sender, void* data);
  // The draw-done callback: saves the sketch being drawn; 1.
  int onCmdAutoSaveCurrentShape(PIObject* sender, void* data);

  // Cancels the sketch being drawn and unloads every saved sketch from the host (the
  // files stay). The plug-in calls it when the scenario is reset.
  void removeAllShapes();

  // What the manager holds, for its owner and tests.
  Shape* currentShape() const { return currentShape_; }
  const std::vector<std::string>& savedFiles() const { return savedFiles_; }
  const std::vector<void*>& loadedOverlays() const { return loadedOverlays_; }
  unsigned int shapeColor() const { return shapeColor_; }
  bool attachMode() const { return attachMode_; }
  unsigned long attachPlatformId() const { return attachPlatformId_; }
  PlatformMouseTool& platformTool() const { return *platformTool_; }

private:
  void addShape_(const std::string& prototypeName);
  std::string getUniqueName_(const std::string& base);
  std::string saveDir_() const;
  void setCurrentShapeColor_();
  void updateColor_(const std::string& actionName);
  void updateAttachNotification_();
  void deleteAllGogFiles_();
  // Ends the sketch being drawn without saving: it leaves the host at once and is
  // deleted at the next occasion (its tool may still be on the call stack).
  void dropCurrentShape_();
  void deleteRetired_();
  int setColor_(unsigned int color, const std::string& actionName);

  Preferences& prefs_;
  MouseManager& mouseManager_;
  const ShapeRegistry& registry_;
  std::unique_ptr<Overlay> overlay_;
  Shape* currentShape_ = nullptr;
  std::unique_ptr<Shape> retired_;
  int nameCounter_ = 1;
  int fileCounter_ = 1;
  unsigned int shapeColor_ = 0x00FF00FFu;
  std::unique_ptr<PlatformMouseTool> platformTool_;
  unsigned long attachPlatformId_ = 0;
  bool attachMode_ = false;
  unsigned int attachTextId_ = 0;
  std::unique_ptr<PointConverter> pointConverter_;
  std::vector<std::string> colorActionNames_;
  std::vector<void*> loadedOverlays_;
  std::vector<std::string> savedFiles_;
  std::shared_ptr<PlatformSelectListener> platformListener_;
  FunctorTwoParams__* drawDone_ = nullptr;  // in the framework's functor list
};
}

#endif
