#ifndef KORV_FRAMEWORK_COMMON_PIFILEDELEGATES_H
#define KORV_FRAMEWORK_COMMON_PIFILEDELEGATES_H

// Delegates a plug-in hands the host for opening a file through an advanced dialog
// or for exporting a file. The host calls them; their virtual operations are fixed
// in the order declared here (destructor first). All results are int status values,
// 0 = success, apart from the editors, which are widgets (null = none).
//
// QWidget is used by pointer only, so deliverables without Qt compile these too.

#include <map>
#include <string>

class QWidget;

namespace PICommon
{
class FileImportExportDelegate
{
public:
  virtual ~FileImportExportDelegate() = default;
  virtual QWidget* createEditor(QWidget* parent) const = 0;
  virtual int processFileWithWidget(const std::string& fileName, const QWidget* editor) const = 0;
  virtual int processFileWithOptions(const std::string& fileName,
                                     const std::map<std::string, std::string>& options) const = 0;

  // The one option name the framework defines ("Append").
  static const std::string APPEND;
};

// Accepted by one overload of each registration; the framework only passes it on.
class FileImportExportDelegateV2 : public FileImportExportDelegate
{
};

class FileExportDelegate
{
public:
  virtual ~FileExportDelegate() = default;
  // Processing first, the editor second: the reverse of FileImportExportDelegate.
  virtual int processFile(const std::string& fileName, const QWidget* editor) const = 0;
  virtual QWidget* createEditor(QWidget* parent) const = 0;
};

class FileExportDelegateV2 : public FileExportDelegate
{
public:
  virtual int processFileWithOptions(const std::string& fileName,
                                     const std::map<std::string, std::string>& options) const = 0;

  static const std::string APPEND;
};

// Presents a FileExportDelegate as a FileImportExportDelegate. Owns the wrapped
// delegate (null allowed) and deletes it with itself.
class FileExportDelegateAdapter : public FileImportExportDelegate
{
public:
  explicit FileExportDelegateAdapter(FileExportDelegate* delegate);
  ~FileExportDelegateAdapter() override;
  FileExportDelegateAdapter(const FileExportDelegateAdapter&) = delete;
  FileExportDelegateAdapter& operator=(const FileExportDelegateAdapter&) = delete;

  // Forwarded to the wrapped delegate; null when it wraps none.
  QWidget* createEditor(QWidget* parent) const override;
  // Forwarded to the wrapped delegate's processFile; 1 when it wraps none.
  int processFileWithWidget(const std::string& fileName, const QWidget* editor) const override;
  // Forwarded only to a FileExportDelegateV2; 1 otherwise.
  int processFileWithOptions(const std::string& fileName,
                             const std::map<std::string, std::string>& options) const override;

private:
  FileExportDelegate* delegate_;
};
}

#endif
