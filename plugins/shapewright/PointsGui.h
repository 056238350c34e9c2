#ifndef KORV_PLUGINS_SHAPEWRIGHT_POINTSGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_POINTSGUI_H

// The points list of a multi-point shape: walks through its vertices one at a
// time, edits the current one with a point editor, inserts a vertex before it and
// deletes it. The panel keeps only an index; the container owns the points and
// redraws the shape. The index may equal the number of points: the new-point
// position after the last one, where the editor shows the default position.

class PIObject;

namespace PIGUI
{
class PIButton;
class PICanvas;
class PIGroupBox;
}

namespace OverlayEditor
{
class PointConverter;
class PointEditGui;
class PointsContainer;
class Preferences;

class PointsGui
{
public:
  // Does not fill the point editor: the owner calls setPointConverter or setPoints.
  PointsGui(Preferences* prefs, PIGUI::PICanvas* parent, PointsContainer* container);
  virtual ~PointsGui();
  PointsGui(const PointsGui&) = delete;
  PointsGui& operator=(const PointsGui&) = delete;

  // Another container (or none) starts at its first point; the same one changes nothing.
  void setPoints(PointsContainer* container);
  void setPointConverter(PointConverter* converter);
  // Makes an existing index current and shows its point.
  void refresh(unsigned long index);
  void notifyPrefsUpdate();

  int onCmdPointChanged(PIObject* sender, void* data);
  int onCmdPointAdd(PIObject* sender, void* data);
  int onCmdPointDelete(PIObject* sender, void* data);
  int onCmdPointPrev(PIObject* sender, void* data);
  int onCmdPointNext(PIObject* sender, void* data);

  unsigned long currentIndex() const { return index_; }
  PointEditGui& pointEditor() const { return *editor_; }
  PIGUI::PIGroupBox* groupBox() const { return groupBox_; }
  PIGUI::PIButton* previousButton() const { return prev_; }
  PIGUI::PIButton* nextButton() const { return next_; }
  PIGUI::PIButton* insertButton() const { return insert_; }
  PIGUI::PIButton* deleteButton() const { return delete_; }

private:
  void fillCurrentPoint_();
  void updatePrevNextState_();

  PointsContainer* container_;
  PIGUI::PIGroupBox* groupBox_;
  PointConverter* converter_ = nullptr;
  PointEditGui* editor_;
  PIGUI::PIButton* prev_;
  PIGUI::PIButton* next_;
  PIGUI::PIButton* insert_;
  PIGUI::PIButton* delete_;
  unsigned long index_ = 0;
};
}

#endif
