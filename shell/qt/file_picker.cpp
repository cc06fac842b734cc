#include "shell/qt/file_picker.h"

#include <QFileDialog>
#include <QString>

#include "shell/common/shell_texts.h"

namespace opalwing::shell::qt {
namespace {

QString FilterText(const char* name, const char* pattern) {
  return QString::fromUtf8(name) + QStringLiteral(" (") + QString::fromUtf8(pattern) +
         QLatin1Char(')');
}

}  // namespace

QStringList SysexFileFilters() {
  return {FilterText(kSysexFilesFilterName, kSysexFilesPattern),
          FilterText(kAllFilesFilterName, kAllFilesPatternPosix)};
}

QStringList PickSysexFiles() {
  // No owner: the dialog takes no title, folder or file name of ours, only the two
  // file types; being modal to the program keeps the window from closing under it.
  QFileDialog dialog;
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(SysexFileFilters());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace opalwing::shell::qt
