/*
 * Supplies FOX table cells and a table that control how editing starts. When the table asks a
 * check cell for its edit control, the cell flips its flag, updates its label, tells its target
 * and returns no control, so no editor opens. The table adds a test on the current cell: the
 * start-input command reaches the FOX base class only when that cell exists and is enabled, and
 * the matching update handler enables or disables the widget that asks.
 */
#include "plugins/emitcheck/TableItems.h"

#include <fox-1.6/fx.h>

FXIMPLEMENT(FXCheckTableItem, FX::FXTableItem, nullptr, 0)

FXCheckTableItem::FXCheckTableItem(bool value, FX::FXString checkedText, FX::FXString uncheckedText,
                                   FX::FXObject* target, FX::FXSelector message, void* data)
  : FX::FXTableItem(FX::FXString::null, nullptr, data), value_(value), checkedText_(checkedText),
    uncheckedText_(uncheckedText), message_(message), target_(target)
{
  label = value_ ? checkedText_ : uncheckedText_;
}

void FXCheckTableItem::setValue(bool value)
{
  value_ = value;
  label = value_ ? checkedText_ : uncheckedText_;
}

void FXCheckTableItem::updateIcon(FX::FXTable* table)
{
  const FX::FXString& wanted = value_ ? checkedText_ : uncheckedText_;
  // Compares the label, not the flag. After setValue() the label already fits, so a call here
  // returns without repainting.
  if (label == wanted)
    return;
  label = wanted;
  if (table != nullptr)
    table->update();
}

FX::FXWindow* FXCheckTableItem::getControlFor(FX::FXTable* table)
{
  if (!isEnabled())
    return nullptr;
  // The flag and the label change before the target is told, so its handler reads the new value.
  value_ = !value_;
  updateIcon(table);
  if (target_ != nullptr && message_ != 0)
    target_->handle(table, FXSEL(FX::SEL_REPLACED, message_), nullptr);
  return nullptr;  // the flip is the whole edit
}

void FXCheckTableItem::setFromControl(FX::FXWindow* control)
{
  // The class test makes the cast below valid.
  if (!isEnabled() || control == nullptr || !control->isMemberOf(FXMETACLASS(FX::FXCheckButton)))
    return;
  // The third state of a check button, MAYBE, counts as unchecked.
  setValue(static_cast<FX::FXCheckButton*>(control)->getCheck() == TRUE);
}

FXIMPLEMENT(FXTimeTableItem, FX::FXTableItem, nullptr, 0)

FXTimeTableItem::FXTimeTableItem(FX::FXString text, double value, void* data)
  : FX::FXTableItem(text, nullptr, data), value_(value)
{
}

FXDEFMAP(FXEditSelectableTable) FXEditSelectableTableMap[] = {
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXTable::ID_START_INPUT, FXEditSelectableTable::onCmdStartInput),
    FXMAPFUNC(FX::SEL_UPDATE, FX::FXTable::ID_START_INPUT, FXEditSelectableTable::onUpdStartInput),
};

FXIMPLEMENT(FXEditSelectableTable, FX::FXTable, FXEditSelectableTableMap, ARRAYNUMBER(FXEditSelectableTableMap))

FXEditSelectableTable::FXEditSelectableTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message,
                                             FX::FXuint options, FX::FXint x, FX::FXint y, FX::FXint width,
                                             FX::FXint height, FX::FXint padLeft, FX::FXint padRight,
                                             FX::FXint padTop, FX::FXint padBottom)
  : FX::FXTable(parent, target, message, options, x, y, width, height, padLeft, padRight, padTop, padBottom)
{
}

bool FXEditSelectableTable::currentCellEnabled_() const
{
  const FX::FXint row = getCurrentRow();
  const FX::FXint column = getCurrentColumn();
  // FOX uses -1 for no current cell, and getItem() needs a position inside the table.
  if (row < 0 || column < 0 || row >= getNumRows() || column >= getNumColumns())
    return false;
  const FX::FXTableItem* item = getItem(row, column);
  return item != nullptr && item->isEnabled();
}

long FXEditSelectableTable::onCmdStartInput(FX::FXObject* sender, FX::FXSelector selector, void* data)
{
  // 1 marks the message as handled, which ends it here without an editor.
  if (!currentCellEnabled_())
    return 1;
  return FX::FXTable::onCmdStartInput(sender, selector, data);
}

long FXEditSelectableTable::onUpdStartInput(FX::FXObject* sender, FX::FXSelector, void*)
{
  // An editor that is already open also disables the command.
  const bool open = isEditable() && editor == nullptr && currentCellEnabled_();
  sender->handle(this, FXSEL(FX::SEL_COMMAND, open ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
  return 1;
}
