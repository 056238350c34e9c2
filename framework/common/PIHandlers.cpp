/*
 * Sends two kinds of offer to the host: plain handler records, passed by address with no status
 * returned, and delegates, passed through a catch-all call whose status decides who owns the
 * object. The delegate overloads only choose an operation number and any extra int, then leave
 * sending and cleanup to one template. The adapter at the end lets an export delegate stand in
 * where the import/export interface is expected, translating each call to the wrapped object.
 */
#include "framework/common/PIHandlers.h"

#include "framework/binding/PIServiceCall.h"

namespace PICommon
{
const std::string FileImportExportDelegate::APPEND = "Append";
// Defined separately because the two classes share no base that could hold one constant.
const std::string FileExportDelegateV2::APPEND = "Append";

namespace
{
void registerHandler(PIHandlerService_t service, const std::string& text, const std::string& secondText,
                     unsigned int number)
{
  // The record lives on this stack frame, so its address is valid only until the call to the host
  // returns.
  PI_REGISTER_HANDLER_DATA record;
  record.text = text;
  record.secondText = secondText;
  record.number = number;
  handle(service, &record);
}

// ints {operation, result slot preset 1, more...}; strings {text, second text};
// pointers {delegate}. The delegate goes as its interface's address, so the host
// reads one type per operation whatever the caller's class.
template <class Delegate>
int registerDelegate(PIFileDelegateOperation_t operation, const std::string& text, const std::string& secondText,
                     Delegate* delegate, std::initializer_list<int> more)
{
  PICatchAllCall call(PI_SERVICE_FILE_DELEGATES);
  // An export registration with number 7 sends ints {0, 1, 7}; an advanced-open one without a
  // number sends just {3, 1}.
  call.ints({operation, 1}).ints(more).strings({text, secondText}).pointers({delegate}).send();
  // Both the preset and the fallback are 1, so a slot left untouched or missing counts as a
  // refusal.
  const int status = call.intAt(1, 1);
  // Deleting through the interface type relies on its virtual destructor; a null delegate passes
  // through here harmlessly.
  if (status != 0)
    delete delegate;
  return status;
}
}

// The name travels in the second text field, not the first, and the number is always 0.
void registerNetworkHandler(const std::string& name) { registerHandler(PI_SERVICE_NETWORK_HANDLER, "", name, 0); }

void registerFileHandler(const std::string& text, const std::string& secondText, unsigned int number)
{
  registerHandler(PI_SERVICE_FILE_HANDLER, text, secondText, number);
}

int registerFileOpenAdvancedGui(const std::string& text, const std::string& secondText,
                                FileExportDelegate* delegate)
{
  return registerDelegate(PI_DELEGATE_OPEN_ADVANCED, text, secondText, delegate, {});
}

int registerFileOpenAdvancedGui(const std::string& text, const std::string& secondText,
                                FileImportExportDelegate* delegate)
{
  return registerDelegate(PI_DELEGATE_IMPORT_OPEN_ADVANCED, text, secondText, delegate, {});
}

int registerFileOpenAdvancedGui(const std::string& text, const std::string& secondText,
                                FileImportExportDelegateV2* delegate, int number)
{
  // The explicit template argument converts the pointer to the base interface before it becomes an
  // untyped address; deduction would pick the V2 class instead. The operation is the same as in
  // the overload without a number, so only the third int sets the two requests apart.
  return registerDelegate<FileImportExportDelegate>(PI_DELEGATE_IMPORT_OPEN_ADVANCED, text, secondText, delegate,
                                                    {number});
}

int registerFileExportHandler(const std::string& text, const std::string& secondText,
                              FileExportDelegate* delegate, int number)
{
  return registerDelegate(PI_DELEGATE_EXPORT, text, secondText, delegate, {number});
}

int registerFileExportHandler(const std::string& text, const std::string& secondText,
                              FileImportExportDelegate* delegate, int number)
{
  return registerDelegate(PI_DELEGATE_IMPORT_EXPORT, text, secondText, delegate, {number});
}

int registerFileExportHandler(const std::string& text, const std::string& secondText,
                              FileImportExportDelegateV2* delegate, int number)
{
  return registerDelegate<FileImportExportDelegate>(PI_DELEGATE_IMPORT_EXPORT, text, secondText, delegate,
                                                    {number});
}

FileExportDelegateAdapter::FileExportDelegateAdapter(FileExportDelegate* delegate) : delegate_(delegate) {}

// Because the adapter deletes what it wraps, the wrapped delegate must be heap-allocated and have
// no other owner.
FileExportDelegateAdapter::~FileExportDelegateAdapter() { delete delegate_; }

// Wrapping no delegate answers failure rather than calling through null.
QWidget* FileExportDelegateAdapter::createEditor(QWidget* parent) const
{
  return delegate_ != nullptr ? delegate_->createEditor(parent) : nullptr;
}

int FileExportDelegateAdapter::processFileWithWidget(const std::string& fileName, const QWidget* editor) const
{
  return delegate_ != nullptr ? delegate_->processFile(fileName, editor) : 1;
}

int FileExportDelegateAdapter::processFileWithOptions(const std::string& fileName,
                                                      const std::map<std::string, std::string>& options) const
{
  // The cast gives null both for a null delegate and for one that is not a V2, so the single test
  // below covers both cases.
  const auto* v2 = dynamic_cast<const FileExportDelegateV2*>(delegate_);
  if (v2 == nullptr)
    return 1;
  return v2->processFileWithOptions(fileName, options);
}
}
