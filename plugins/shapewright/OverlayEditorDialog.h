#ifndef KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORDIALOG_H
#define KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORDIALOG_H

// The overlay editor's main window: the list of the shapes of the one overlay being
// edited, adding shapes of every registered kind, renaming, deleting and centring the
// view on them, the selected shape's own property panel, its mouse tool switched on
// and off, the units and precision of every panel, attaching the overlay to a host
// platform, loading an overlay from a GOG file or from an overlay the host shows, and
// saving it as a GOG file the host then loads.
//
// While the dialog is shown it is in editing mode: the overlay's shapes are active
// and the host's own copy of the loaded overlay is hidden, so that the host draws
// only the edited shapes. Closing the dialog shows the host's copy again and
// releases the mouse tool.
//
// The shapes belong to the overlay, the prototypes to the shape registry, the mouse
// tools to the shapes. While shown, the Edit and Stop toggles follow the mouse
// manager about once a second through one host timeout at most, removed when the
// dialog is hidden or destroyed. Main thread only.

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "core/FileReadRecord.h"
#include "core/Vec3.h"
#include "framework/gui/PIDialogBox.h"

class FunctorTwoParams__;
class PIObject;

namespace PIGUI
{
class PIButton;
class PICanvas;
class PICheckButton;
class PIList;
class PIOptionMenu;
class PISpinner;
class PITextField;
class PIVerticalFrame;
}

namespace UTILS
{
enum UnitType_t : int;
}

namespace OverlayEditor
{
class AttachedGogGui;
class MouseManager;
class Overlay;
class PointConverter;
class Preferences;
class SelectExistingGOGDialog;
class Shape;

// The extension a loaded overlay's name is given in the file field, so Save writes GOG.
extern const char* const GOG_FILE_EXTENSION;  // ".gog"

class OverlayEditorDialog : public PIGUI::PIDialogBox
{
public:
  // The host closed the dialog (its title bar, for example).
  class OverlayCloseObserver : public PIGUI::PIDialogBox::CloseObserver
  {
  public:
    explicit OverlayCloseObserver(OverlayEditorDialog* dialog) : dialog_(dialog) {}
    ~OverlayCloseObserver() override = default;
    void onClose(PIGUI::PIDialogBox* dialog) override;

  private:
    OverlayEditorDialog* dialog_;
  };

  // Builds the dialog (not shown). Nothing given is owned; the prototype list is copied.
  OverlayEditorDialog(Preferences* preferences, MouseManager* mouseManager, Overlay* overlay,
                      const std::vector<Shape*>& prototypes);
  // Cleans up the loaded overlay (host copy shown, reference platform removed), clears
  // the mouse tool and removes a pending refresh. The overlay keeps its shapes.
  ~OverlayEditorDialog() override;
  OverlayEditorDialog(const OverlayEditorDialog&) = delete;
  OverlayEditorDialog& operator=(const OverlayEditorDialog&) = delete;

  // Shows the dialog, then enters editing mode.
  void show() override;
  // Leaves editing mode, then hides the dialog.
  virtual void hide();

  // Loads host overlays by handle; the editor keeps the last one that could be read.
  void loadGogs(const std::vector<void*>& gogHandles);
  // Rebuilds the shape list from the shapes (each made shown). The shapes are taken as
  // they were loaded: none of them holds unsaved changes until it is edited.
  void setCurrentShapes(const std::vector<Shape*>& shapes);
  // Before a new scenario clears the editor: when it holds shapes changed since they
  // were loaded or saved (added, edited, or others deleted), writes them all as a GOG
  // file of a new time-stamped name in $KORVID_HOME ($HOME without it), never over a
  // file, and tells the person where, in a message box and through korvNotify. The
  // file's path; empty when nothing needed keeping or it could not be written (which
  // the person is told too).
  std::string keepUnsavedShapes();
  // Detaches the overlay when the removed entity is its platform.
  void scenarioEntityRemoved(unsigned long id);
  void scenarioPlatformAdded();
  void scenarioGOGsChanged();

  int onCmdCurrentShapeSelection(PIObject* sender, void* data);
  int onCmdCenter(PIObject* sender, void* data);
  int onCmdDelete(PIObject* sender, void* data);
  // Delete All; also the scenario reset (null arguments).
  int onCmdClear(PIObject* sender, void* data);
  int onCmdSetMouseTool(PIObject* sender, void* data);
  int onCmdAutoDelete(PIObject* sender, void* data);
  int onCmdDrawShapeSelection(PIObject* sender, void* data);
  int onCmdStartDraw(PIObject* sender, void* data);
  int onCmdStop(PIObject* sender, void* data);
  int onCmdShapeName(PIObject* sender, void* data);
  int onCmdLlaUnits(PIObject* sender, void* data);
  int onCmdAltitudeUnits(PIObject* sender, void* data);
  int onCmdAngleUnits(PIObject* sender, void* data);
  int onCmdRangeUnits(PIObject* sender, void* data);
  int onCmdPrecision(PIObject* sender, void* data);
  int onCmdHelp(PIObject* sender, void* data);
  int onCmdDismiss(PIObject* sender, void* data);
  // The refresh timeout fired (data: its handle).
  int onTimeout(PIObject* sender, void* data);
  int onCmdLoadOverlay(PIObject* sender, void* data);
  // `data`: the chosen platform's id (unsigned long*), or null for "detached".
  int onCmdAttach(PIObject* sender, void* data);
  int onCmdLoadExisting(PIObject* sender, void* data);
  int onCmdExistingGogSelected(PIObject* sender, void* data);
  int onCmdSave(PIObject* sender, void* data);
  int onCmdSaveAs(PIObject* sender, void* data);

  // What tests look at.
  Shape* currentShape() const { return currentShape_; }
  unsigned long referencePlatform() const { return referencePlatform_; }
  // The pending refresh timeout's host handle; null when none.
  void* pendingTimeout() const { return timeout_; }
  PIGUI::PIList* shapeList() const { return shapeList_; }
  PIGUI::PIOptionMenu* shapeMenu() const { return shapeMenu_; }
  PIGUI::PIButton* editButton() const { return editButton_; }
  PIGUI::PIButton* stopButton() const { return stopButton_; }
  PIGUI::PIButton* centerButton() const { return centerButton_; }
  PIGUI::PIButton* deleteButton() const { return deleteButton_; }
  PIGUI::PIButton* deleteAllButton() const { return deleteAllButton_; }
  PIGUI::PIButton* saveButton() const { return saveButton_; }
  PIGUI::PITextField* fileField() const { return fileField_; }
  PIGUI::PITextField* nameField() const { return nameField_; }
  PIGUI::PIVerticalFrame* shapePanelFrame() const { return shapeFrame_; }
  AttachedGogGui* attachGui() const { return attachGui_; }
  SelectExistingGOGDialog* existingGogChooser() const { return chooser_; }
  PointConverter* pointConverter() const { return converter_; }

private:
  void setCurrentShape_(Shape* shape);
  Shape* getSelectedShape_(int* row);
  std::string getUniqueName_(const std::string& base);
  // Moves the name counter past the numbers of names like the editor's own ("Circle 12")
  // among the shapes, so that names made next do not start again at 1.
  void countPastNumbersOf_(const std::vector<Shape*>& shapes);
  void updateMouseControls_();
  void updateListManipulationButtons_();
  void notifyPrefsUpdate_();
  std::string unitString_(UTILS::UnitType_t unit) const;
  void createUnitsGui_(PIGUI::PICanvas* parent);
  // Appends the labels of the codes first .. last; selects the preference's entry.
  void fillUnitsMenu_(PIGUI::PIOptionMenu* menu, int first, int last, UTILS::UnitType_t selected);
  // The unit of the sender menu's chosen entry.
  UTILS::UnitType_t chosenUnit_(PIObject* sender) const;
  void setShowEditing_(bool editing);
  void cleanupPriorGOG_();
  void cancelTimeout_();
  // The GOG text a shape writes, as a hash (in full precision, as the overlay is
  // attached): what tells a changed shape from one as it was loaded or saved.
  std::size_t savedForm_(Shape* shape) const;
  // Every shape as it is now counts as saved (after a load, and after each save that wrote).
  void takeAsSaved_();

  // Reads GOG text (a large text under the host's progress dialog, which the person
  // may cancel: a cancelled reading keeps nothing of it) into the overlay; the shapes
  // added, none when the text did not load.
  std::vector<Shape*> loadOverlay_(std::istream& input, const std::string& fileName, unsigned long hostId);
  // Writes the overlay to the file (whole, or not at all and the person told why) and
  // has the host load it; false when nothing was written. `chosen`: the name was chosen
  // in a file dialog, which asks before replacing a file; a write-protected file is then
  // replaced only when the person answers yes to a question of its own (Save, and a
  // host without windows to ask in, refuse it).
  bool saveGog_(const std::string& fileName, bool chosen);
  // Asks for a file name in the host's file dialog (which asks before replacing a file),
  // offering `offered` (empty: where the last one was chosen), and saves under it.
  void saveAs_(const std::string& offered);
  void findDefaultRefLla_(unsigned long platformId, korvCore::Vec3& position, korvCore::Vec3& orientation);
  void createRelativeReferencePlatform_(const korvCore::Vec3& position, const korvCore::Vec3& orientation);
  // Writes a host overlay as GOG text; false when the host could not.
  bool serializeHostGog_(void* handle, std::ostream& out);

  Preferences* preferences_;
  unsigned long referencePlatform_ = 0;
  int nameCounter_ = 1;
  PointConverter* converter_;
  MouseManager* mouseManager_;
  Overlay* overlay_;
  Shape* currentShape_ = nullptr;
  OverlayCloseObserver* closeObserver_ = nullptr;
  std::vector<Shape*> prototypes_;
  PIGUI::PIButton* editButton_ = nullptr;
  PIGUI::PIButton* stopButton_ = nullptr;
  PIGUI::PIVerticalFrame* shapeFrame_ = nullptr;
  PIGUI::PIList* shapeList_ = nullptr;
  AttachedGogGui* attachGui_ = nullptr;
  SelectExistingGOGDialog* chooser_ = nullptr;
  PIGUI::PITextField* fileField_ = nullptr;
  // The file the overlay was loaded from when that load left something out: Save does
  // not replace it with the rest (Save As, which asks first, may). Empty otherwise.
  std::string incompleteFile_;
  // The file the overlay was loaded from or last saved to: Save writes it without asking.
  // Save to any other name (a loaded area.kml is saved as area.gog) is a Save As, which
  // asks before replacing a file. Empty for a new overlay.
  std::string loadedFile_;
  // What was read of loadedFile_ when it was loaded (or written when saved): Save asks
  // before replacing it once another program changed it. Not taken: nothing to ask.
  korvCore::FileReadRecord loadedRecord_;
  PIGUI::PITextField* nameField_ = nullptr;
  PIGUI::PIButton* saveButton_ = nullptr;
  PIGUI::PIButton* centerButton_ = nullptr;
  PIGUI::PIButton* deleteButton_ = nullptr;
  PIGUI::PIButton* deleteAllButton_ = nullptr;
  PIGUI::PICheckButton* autoDeleteCheck_ = nullptr;
  PIGUI::PIOptionMenu* shapeMenu_ = nullptr;
  // Each shape's savedForm_ when it was loaded or last saved; a shape without one was
  // added since. How many shapes that had one were deleted since.
  std::map<const Shape*, std::size_t> savedForms_;
  int deletedSinceSaved_ = 0;
  // The one refresh timeout: its functor, made once, and its handle while pending.
  FunctorTwoParams__* timeoutFunctor_ = nullptr;
  void* timeout_ = nullptr;
};
}

#endif
