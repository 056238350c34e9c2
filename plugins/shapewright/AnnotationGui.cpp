/*
 * Builds an annotation's property panel out of toolkit widgets and uses those widgets as its only
 * store of the values: setters write into them and getters read them back. The draw, colour, font,
 * size and position controls all report to one handler, which refreshes the point editor and then
 * runs the change callback. The callback is held by reference, so it must outlive the panel.
 * Teardown goes through a static function, because the destructor does not remove the host frame.
 */
#include "plugins/shapewright/AnnotationGui.h"

#include <climits>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/PointEditGui.h"

namespace OverlayEditor
{
namespace
{
constexpr int FRAME_OPTIONS = 1025;  // FOX: fill horizontally and the matrix column
constexpr int FONT_OPTIONS = 20480;  // FOX: a framed menu or spinner
}

const char* const AnnotationGui::FONTS[] = {
  "andalemo.ttf", "arial.ttf",    "arialbd.ttf",  "arialbi.ttf",  "ariali.ttf",   "ariblk.ttf",
  "comic.ttf",    "comicbd.ttf",  "cour.ttf",     "courbd.ttf",   "courbi.ttf",   "couri.ttf",
  "georgia.ttf",  "georgiab.ttf", "georgiai.ttf", "georgiaz.ttf", "impact.ttf",   "times.ttf",
  "timesbd.ttf",  "timesbi.ttf",  "timesi.ttf",   "trebuc.ttf",   "trebucbd.ttf", "trebucbi.ttf",
  "trebucit.ttf", "verdana.ttf",  "verdanab.ttf", "verdanai.ttf", "verdanaz.ttf"};
// Derived from the array, so adding a font needs no second edit; the 29 names now listed give 29.
const int AnnotationGui::FONT_COUNT = static_cast<int>(sizeof(FONTS) / sizeof(FONTS[0]));

AnnotationGui::AnnotationGui(Preferences* prefs, PIGUI::PICanvas* canvas, BaseShapeGui::ChangeCallback& callback)
  : prefs_(prefs), callback_(callback), font_(new FontSelector)
{
  frame_ = new PIGUI::PIVerticalFrame(canvas, FRAME_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  // Children fill the two columns in creation order, so each label must come directly before its
  // control.
  auto* matrix = new PIGUI::PIHorizontalMatrix(frame_, 2, FRAME_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PILabel(matrix, "Draw:\tDraw or hide this shape", 0, 0, 0, 2, 2, 2, 2);
  drawCheck_ = new PIGUI::PICheckButton(matrix, "\tDraw or hide this shape",
                                        makeCallbackFunctor(this, &AnnotationGui::onCmdChange), 0, 0, 0, 2, 2, 2, 2);
  new PIGUI::PILabel(matrix, "Line Color:\tColor to use for drawing the line", 0, 0, 0, 2, 2, 2, 2);
  colorWell_ = new PIGUI::PIColorWell(matrix, 0xff0000ffu, makeCallbackFunctor(this, &AnnotationGui::onCmdChange), 0,
                                      0, 0, 0, 0, 0, 0);
  new PIGUI::PILabel(matrix, "Font:\tFont to use when drawing the text", 0, 0, 0, 2, 2, 2, 2);
  // Groups the font menu and the size spinner into one matrix cell, which keeps the label and
  // control pairing intact.
  auto* row = new PIGUI::PIHorizontalFrame(matrix, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  font_->fontMenu = new PIGUI::PIOptionMenu(row, makeCallbackFunctor(this, &AnnotationGui::onCmdChange), FONT_OPTIONS,
                                            0, 0, 0, 0, 0, 0);
  font_->sizeSpinner = new PIGUI::PISpinner(row, 3, 1, INT_MAX, makeCallbackFunctor(this, &AnnotationGui::onCmdChange),
                                            FONT_OPTIONS, 0, 0, 0, 0, 0, 0);
  font_->sizeSpinner->setValue(10);
  for (const char* font : FONTS)
    font_->fontMenu->appendOption(font);
  position_ = new PointEditGui(prefs_, frame_, makeCallbackFunctor(this, &AnnotationGui::onCmdChange));
  position_->setPointConverter(nullptr);
}

AnnotationGui::~AnnotationGui()
{
  // Only the helper objects are deleted here; a plain delete of the panel would leave its frame in
  // the canvas.
  delete position_;
  delete font_;
}

void AnnotationGui::destroy(AnnotationGui** holder)
{
  // A null holder or an already cleared one is ignored, so calling twice with the same holder does
  // nothing the second time.
  if (holder == nullptr || *holder == nullptr)
    return;
  delete (*holder)->frame_;
  (*holder)->frame_ = nullptr;
  delete *holder;
  *holder = nullptr;
}

int AnnotationGui::onCmdChange(PIObject*, void*)
{
  // The point editor is created last in the constructor, so this pointer is still null for any
  // change reported before then.
  if (position_ != nullptr)
    position_->refresh();
  callback_();
  return 1;
}

void AnnotationGui::setPointConverter(PointConverter* converter) { position_->setPointConverter(converter); }

void AnnotationGui::notifyPrefsUpdate() { position_->notifyPrefsUpdate(); }

void AnnotationGui::setDraw(bool draw) { drawCheck_->setCheck(draw); }

bool AnnotationGui::isDrawn() const { return drawCheck_->isChecked(); }

// The well takes a signed int, so opaque values go in negative: 0xff0000ff becomes -16776961, and
// color() casts it back to the same bits.
void AnnotationGui::setColor(unsigned int color) { colorWell_->setValue(static_cast<int>(color)); }

unsigned int AnnotationGui::color() const { return static_cast<unsigned int>(colorWell_->getValueInt()); }

void AnnotationGui::setFontName(const std::string& font) { font_->fontMenu->setValue(font); }

std::string AnnotationGui::fontName() const { return font_->fontMenu->getValueText(); }

void AnnotationGui::setFontSize(int size) { font_->sizeSpinner->setValue(size); }

int AnnotationGui::fontSize() const { return font_->sizeSpinner->getValueInt(); }

void AnnotationGui::setPosition(const korvCore::Vec3& position) { position_->setPoint(position); }

korvCore::Vec3 AnnotationGui::position() const
{
  korvCore::Vec3 point;
  position_->getPoint(point);
  return point;
}
}
