/*
 * Each overridden drawing call appends an Op to `ops`, in call order, instead of drawing. The two
 * setters remember the colour and fill style, and add() copies them into the new Op, so a later
 * change leaves earlier records as they were. A test hands the object to painting code and then
 * reads `ops`, or of() for one kind.
 */
#ifndef KORV_FOXWIDGETS_TESTS_RECORDINGDC_H
#define KORV_FOXWIDGETS_TESTS_RECORDINGDC_H

// A device context that draws nothing and records every drawing call with the
// foreground colour and fill style in force, for checking painting against tables.

#include <string>
#include <vector>

#include <fox-1.6/fx.h>

namespace foxtest
{
class RecordingDC : public FX::FXDC
{
public:
  struct Op
  {
    std::string kind;  // "fill", "rect", "segments", "text", "icon"
    // Text has w and h 0; segments have all four 0 and keep their points in `segments`.
    FX::FXint x, y, w, h;
    FX::FXColor color;
    FX::FXFillStyle fill;
    std::vector<FX::FXSegment> segments;
    std::string text;
  };

  explicit RecordingDC(FX::FXApp* app) : FX::FXDC(app) {}

  void setForeground(FX::FXColor clr) override
  {
    FX::FXDC::setForeground(clr);
    color_ = clr;
  }
  void setFillStyle(FX::FXFillStyle style) override
  {
    FX::FXDC::setFillStyle(style);
    fill_ = style;
  }
  void fillRectangle(FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) override { add("fill", x, y, w, h); }
  void drawRectangle(FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) override { add("rect", x, y, w, h); }
  void drawLineSegments(const FX::FXSegment* segments, FX::FXuint n) override
  {
    Op& op = add("segments", 0, 0, 0, 0);
    op.segments.assign(segments, segments + n);
  }
  void drawText(FX::FXint x, FX::FXint y, const FX::FXString& s) override { add("text", x, y, 0, 0).text = s.text(); }
  void drawText(FX::FXint x, FX::FXint y, const FX::FXchar* s, FX::FXuint n) override
  {
    // Takes exactly n bytes, so s needs no terminating null.
    add("text", x, y, 0, 0).text.assign(s, n);
  }
  void drawIcon(const FX::FXIcon* icon, FX::FXint x, FX::FXint y) override
  {
    add("icon", x, y, icon->getWidth(), icon->getHeight());
  }

  std::vector<Op> ops;

  // Only the operations of one kind.
  std::vector<Op> of(const std::string& kind) const
  {
    std::vector<Op> out;
    for (const Op& op : ops)
      if (op.kind == kind)
        out.push_back(op);
    return out;
  }

private:
  // The reference points into `ops` and may dangle after the next add(), so callers fill in the
  // rest at once.
  Op& add(const char* kind, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h)
  {
    ops.push_back(Op{kind, x, y, w, h, color_, fill_, {}, {}});
    return ops.back();
  }
  FX::FXColor color_ = 0;
  FX::FXFillStyle fill_ = FX::FILL_SOLID;
};
}

#endif
