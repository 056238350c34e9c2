#ifndef KORV_PLUGINS_EMITCHECK_TABLEITEMS_H
#define KORV_PLUGINS_EMITCHECK_TABLEITEMS_H

// The cells of the plug-in's tables: a check cell that flips when the user starts
// editing it, a text cell that also holds a time, and a table that lets editing
// start only on enabled cells.

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXDC.h>
#include <fox-1.6/FXScrollArea.h>
#include <fox-1.6/FXTable.h>

// A cell showing one of two texts for a flag. Starting an edit of an enabled cell
// flips the flag (no editor opens) and tells the target SEL_REPLACED with the
// cell's message, the table as sender and no data.
class FXCheckTableItem : public FX::FXTableItem
{
  FXDECLARE(FXCheckTableItem)

protected:
  FXCheckTableItem() = default;

public:
  FXCheckTableItem(bool value, FX::FXString checkedText, FX::FXString uncheckedText, FX::FXObject* target,
                   FX::FXSelector message, void* data);

  bool getValue() const { return value_; }
  // Stores the value and sets the label; nothing is repainted.
  void setValue(bool value);
  // Sets the label for the value; repaints the table when the label changed.
  void updateIcon(FX::FXTable* table);

  FX::FXWindow* getControlFor(FX::FXTable* table) override;
  // Takes the state of a check-button control unless the cell is disabled.
  void setFromControl(FX::FXWindow* control) override;

private:
  bool value_ = false;
  FX::FXString checkedText_;
  FX::FXString uncheckedText_;
  FX::FXSelector message_ = 0;
  FX::FXObject* target_ = nullptr;
};

// A text cell holding a time (seconds since the start of the reference year); the
// text and the time are not kept in step.
class FXTimeTableItem : public FX::FXTableItem
{
  FXDECLARE(FXTimeTableItem)

protected:
  FXTimeTableItem() = default;

public:
  FXTimeTableItem(FX::FXString text, double value, void* data);
  double getValue() const { return value_; }
  void setValue(double value) { value_ = value; }

private:
  double value_ = 0.0;
};

// A table whose start-input command (and its update) consider only enabled cells.
class FXEditSelectableTable : public FX::FXTable
{
  FXDECLARE(FXEditSelectableTable)

protected:
  FXEditSelectableTable() = default;

public:
  FXEditSelectableTable(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector message = 0,
                        FX::FXuint options = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint width = 0,
                        FX::FXint height = 0, FX::FXint padLeft = FX::DEFAULT_MARGIN,
                        FX::FXint padRight = FX::DEFAULT_MARGIN, FX::FXint padTop = FX::DEFAULT_MARGIN,
                        FX::FXint padBottom = FX::DEFAULT_MARGIN);

  long onCmdStartInput(FX::FXObject*, FX::FXSelector, void*);
  long onUpdStartInput(FX::FXObject*, FX::FXSelector, void*);

private:
  bool currentCellEnabled_() const;
};

#endif
