#ifndef KORV_FRAMEWORK_COMMON_PIHANDLERS_H
#define KORV_FRAMEWORK_COMMON_PIHANDLERS_H

// Offers to the host: taking over network data or a kind of data file, and delegates
// for an advanced file-open dialog or a file export.
//
// A delegate handed to a registration belongs to the callee from the call on: the
// host keeps it when it answers 0; on any other status (also without a host) the
// registration deletes it before returning, and the caller must not use it again.

#include <string>

#include "framework/common/PIFileDelegates.h"

enum PIHandlerService_t
{
  PI_SERVICE_FILE_HANDLER = 500,     // PI_REGISTER_HANDLER_DATA
  PI_SERVICE_NETWORK_HANDLER = 501,  // PI_REGISTER_HANDLER_DATA
  PI_SERVICE_FILE_DELEGATES = 323    // catch-all; shared with recording (sub-operations 1 and 2)
};

enum PIFileDelegateOperation_t
{
  PI_DELEGATE_EXPORT = 0,            // a FileExportDelegate
  PI_DELEGATE_OPEN_ADVANCED = 3,     // a FileExportDelegate
  PI_DELEGATE_IMPORT_EXPORT = 4,     // a FileImportExportDelegate (or V2)
  PI_DELEGATE_IMPORT_OPEN_ADVANCED = 5  // a FileImportExportDelegate (or V2)
};

namespace PICommon
{
void registerNetworkHandler(const std::string& name);
void registerFileHandler(const std::string& text, const std::string& secondText, unsigned int number);

// Each answers 0 when the host took the delegate; otherwise the delegate is gone.
int registerFileOpenAdvancedGui(const std::string& text, const std::string& secondText,
                                FileExportDelegate* delegate);
int registerFileOpenAdvancedGui(const std::string& text, const std::string& secondText,
                                FileImportExportDelegate* delegate);
int registerFileOpenAdvancedGui(const std::string& text, const std::string& secondText,
                                FileImportExportDelegateV2* delegate, int number);
int registerFileExportHandler(const std::string& text, const std::string& secondText,
                              FileExportDelegate* delegate, int number);
int registerFileExportHandler(const std::string& text, const std::string& secondText,
                              FileImportExportDelegate* delegate, int number);
int registerFileExportHandler(const std::string& text, const std::string& secondText,
                              FileImportExportDelegateV2* delegate, int number);
}

#endif
