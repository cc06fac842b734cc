// The file-open dialog of the program: the system's.
#include "shell/win32/file_dialog.h"

namespace opalwing::shell {

HRESULT CreateFileOpenDialog(IFileOpenDialog** dialog) {
  *dialog = nullptr;
  return CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_ALL, IID_IFileOpenDialog,
                          reinterpret_cast<void**>(dialog));
}

}  // namespace opalwing::shell
