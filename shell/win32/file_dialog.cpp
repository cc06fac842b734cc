#include "shell/win32/file_dialog.h"

namespace opalwing::shell {
namespace {

HRESULT CreateSystemFileOpenDialog(IFileOpenDialog** dialog) {
  return CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_ALL, IID_IFileOpenDialog,
                          reinterpret_cast<void**>(dialog));
}

FileOpenDialogFactory g_factory = CreateSystemFileOpenDialog;

}  // namespace

HRESULT CreateFileOpenDialog(IFileOpenDialog** dialog) {
  *dialog = nullptr;
  return g_factory(dialog);
}

void ReplaceFileOpenDialogForTesting(FileOpenDialogFactory factory) {
  g_factory = factory != nullptr ? factory : CreateSystemFileOpenDialog;
}

}  // namespace opalwing::shell
