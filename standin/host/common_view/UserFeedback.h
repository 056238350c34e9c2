#ifndef KORV_STANDIN_HOST_COMMON_VIEW_USERFEEDBACK_H
#define KORV_STANDIN_HOST_COMMON_VIEW_USERFEEDBACK_H

#include <map>
#include <string>
#include <vector>

namespace korvStandin
{
// What the host shows a person besides the view: the cursor, redraws, toasts and
// message boxes, and the draw-on-refresh priority of each plug-in.
class UserFeedback
{
public:
  struct Cursor
  {
    int waitBegins = 0, waitEnds = 0;
    int overrideBegins = 0, overrideEnds = 0;
    int waitDepth = 0;                // begins not yet ended
    std::vector<int> overrideShapes;  // the shapes in force, innermost last
    int unmatchedEnds = 0;            // ends that had no begin
  };

  struct Toast
  {
    std::string text;
    int duration = 0;  // 0 short, 1 long
  };

  struct MessageBox
  {
    std::string title;
    std::string message;
    void* parent = nullptr;  // the parent window's host handle, or null
  };

  void beginWait();
  void endWait();
  void beginOverride(int shape);
  void endOverride();
  const Cursor& cursor() const { return cursor_; }

  void redraw() { ++redraws_; }
  int redraws() const { return redraws_; }

  void setDrawPriority(void* plugin, int priority) { drawPriorities_[plugin] = priority; }
  // The priority a plug-in registered; `fallback` when it registered none.
  int drawPriority(void* plugin, int fallback = 0) const;

  // False for a duration the host does not know.
  bool showToast(const std::string& text, int duration);
  const std::vector<Toast>& toasts() const { return toasts_; }

  void showMessageBox(const MessageBox& box) { messageBoxes_.push_back(box); }
  const std::vector<MessageBox>& messageBoxes() const { return messageBoxes_; }

private:
  Cursor cursor_;
  int redraws_ = 0;
  std::map<void*, int> drawPriorities_;
  std::vector<Toast> toasts_;
  std::vector<MessageBox> messageBoxes_;
};
}

#endif
