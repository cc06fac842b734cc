#include "shell/win32/file_dialog.h"

#include <array>

#include "shell/win32/com_holders.h"
#include "shell/win32/wide_text.h"

namespace opalwing::shell {
namespace {

using ChosenPaths = std::vector<std::filesystem::path>;

void OfferFileTypes(IFileOpenDialog& dialog) {
  const std::array<COMDLG_FILTERSPEC, 2> types{{
      {kSysexFilesFilterNameW.data(), kSysexFilesPatternW.data()},
      {kAllFilesFilterNameW.data(), kAllFilesPatternW.data()},
  }};
  dialog.SetFileTypes(static_cast<UINT>(types.size()), types.data());
}

void AllowMultipleFiles(IFileOpenDialog& dialog) {
  FILEOPENDIALOGOPTIONS options = 0;
  dialog.GetOptions(&options);
  dialog.SetOptions(options | FOS_ALLOWMULTISELECT);
}

void TakeItemPath(IShellItem& item, ChosenPaths& chosen) {
  wchar_t* raw_path = nullptr;
  if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, &raw_path))) return;
  const TaskText path(raw_path);
  chosen.emplace_back(path.get());
}

// Several files were chosen, or the dialog was cancelled (then there are none).
void TakeResultArray(IFileOpenDialog& dialog, ChosenPaths& chosen) {
  ComHolder<IShellItemArray> results;
  if (FAILED(dialog.GetResults(results.Receive())) || !results) return;
  DWORD count = 0;
  if (FAILED(results->GetCount(&count))) count = 0;
  for (DWORD index = 0; index < count; ++index) {
    ComHolder<IShellItem> item;
    if (FAILED(results->GetItemAt(index, item.Receive())) || !item) continue;
    TakeItemPath(*item.Get(), chosen);
  }
}

ChosenPaths ShowFileOpenDialog(IFileOpenDialog& dialog) {
  OfferFileTypes(dialog);
  AllowMultipleFiles(dialog);
  dialog.Show(nullptr);
  ChosenPaths chosen;
  ComHolder<IShellItem> single_item;
  if (SUCCEEDED(dialog.GetResult(single_item.Receive())) && single_item) {
    TakeItemPath(*single_item.Get(), chosen);
  } else {
    TakeResultArray(dialog, chosen);
  }
  return chosen;
}

}  // namespace

ChosenPaths ChooseSysexFiles() {
  const ComInitialisation com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (!com.Succeeded()) return {};
  // The dialog is released before COM is uninitialised.
  ComHolder<IFileOpenDialog> dialog;
  if (FAILED(CreateFileOpenDialog(dialog.Receive())) || !dialog) return {};
  return ShowFileOpenDialog(*dialog.Get());
}

}  // namespace opalwing::shell
