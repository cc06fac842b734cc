#include "shell/win32/file_list.h"

#include <array>
#include <filesystem>
#include <string>

#include "conversion/conversion_run.h"
#include "shell/common/command_ids.h"
#include "shell/common/control_state.h"
#include "shell/win32/com_holders.h"
#include "shell/win32/file_dialog.h"
#include "shell/win32/list_extent.h"
#include "shell/win32/wide_text.h"
#include "shell/win32/window_state.h"

namespace opalwing::shell {
namespace {

// Positions of the selected entries, ascending, as LB_GETSELITEMS gives them.
class SelectedPositions {
 public:
  SelectedPositions() {
    const LRESULT count = SendMessageW(FileList(), LB_GETSELITEMS, positions_.size(),
                                       reinterpret_cast<LPARAM>(positions_.data()));
    count_ = count > 0 ? static_cast<std::size_t>(count) : 0;
  }
  std::size_t Count() const { return count_; }
  int At(std::size_t index) const { return positions_[index]; }

 private:
  std::array<int, kMaxSelectedPositions> positions_{};
  std::size_t count_ = 0;
};

LRESULT SendToList(UINT message, WPARAM first, LPARAM second) {
  return SendMessageW(FileList(), message, first, second);
}

// Step 7c of OpenFiles: the item's file-system path becomes a selected entry; the
// selection of every other entry stays as it was.
void AddDialogItem(IShellItem& item) {
  wchar_t* raw_path = nullptr;
  if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, &raw_path))) return;
  const TaskText path(raw_path);
  const LRESULT position = SendToList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.get()));
  if (position == LB_ERR || position == LB_ERRSPACE) return;
  SendToList(LB_SETSEL, TRUE, position);
  WidenListExtent(path.get());
}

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

// Steps 4 to 7 of OpenFiles. The dialog has no owner, so the main window stays
// usable while it is shown.
void ShowFileOpenDialog(IFileOpenDialog& dialog) {
  OfferFileTypes(dialog);
  AllowMultipleFiles(dialog);
  dialog.Show(nullptr);
  ComHolder<IShellItem> single_item;
  if (SUCCEEDED(dialog.GetResult(single_item.Receive())) && single_item) {
    AddDialogItem(*single_item.Get());
    return;
  }
  AddDialogResults(dialog);
}

// Replaced, never resized in place, when an entry is longer than any before it.
class PathBuffer {
 public:
  wchar_t* Reserve(std::size_t length) {
    if (length + 1 > text_.size()) text_ = std::wstring(length + 1, L'\0');
    return text_.data();
  }
  const wchar_t* Text() const { return text_.c_str(); }

 private:
  std::wstring text_;
};

void ConvertEntry(int position, PathBuffer& path) {
  const auto list_position = static_cast<WPARAM>(position);
  const LRESULT length = SendToList(LB_GETTEXTLEN, list_position, 0);
  const std::size_t text_length = length > 0 ? static_cast<std::size_t>(length) : 0;
  wchar_t* text = path.Reserve(text_length);
  text[0] = L'\0';
  SendToList(LB_GETTEXT, list_position, reinterpret_cast<LPARAM>(text));
  // Deselected before its conversion, so it ends deselected whatever the outcome.
  SendToList(LB_SETSEL, FALSE, static_cast<LPARAM>(position));
  ConvertFile(std::filesystem::path(path.Text()));
}

bool AskYesNo(const wchar_t* question, const wchar_t* caption) {
  return MessageBoxW(MainWindow(), question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void EnableControl(int id, bool enabled) {
  EnableWindow(GetDlgItem(MainWindow(), id), enabled ? TRUE : FALSE);
}

}  // namespace

void OpenFiles(HWND main_window) {
  SetDlgItemTextW(main_window, kOutputPaneId, L"");
  {
    const ComInitialisation com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (com.Succeeded()) {
      ComHolder<IFileOpenDialog> dialog;
      if (SUCCEEDED(CreateFileOpenDialog(dialog.Receive())) && dialog) {
        ShowFileOpenDialog(*dialog.Get());
      }
    }  // the dialog is released before COM is uninitialised
  }
  UpdateControls();
}

void AddDialogResults(IFileOpenDialog& dialog) {
  ComHolder<IShellItemArray> results;
  if (FAILED(dialog.GetResults(results.Receive())) || !results) return;
  DWORD count = 0;
  if (FAILED(results->GetCount(&count))) count = 0;
  for (DWORD index = 0; index < count; ++index) {
    ComHolder<IShellItem> item;
    if (FAILED(results->GetItemAt(index, item.Receive())) || !item) continue;
    AddDialogItem(*item.Get());
  }
}

void RemoveSelectedFiles() {
  const SelectedPositions selected;
  if (selected.Count() > 0 && AskYesNo(kRemoveQuestionW.data(), kRemoveCaptionW.data())) {
    // From the last position down, so no deletion moves an entry still to go.
    for (std::size_t index = selected.Count(); index-- > 0;) {
      SendToList(LB_DELETESTRING, static_cast<WPARAM>(selected.At(index)), 0);
    }
    FitListExtent();
  }
  UpdateControls();
}

void ConvertSelectedFiles() {
  const SelectedPositions selected;
  if (selected.Count() > 0) {
    PathBuffer path;
    for (std::size_t index = 0; index < selected.Count(); ++index) {
      ConvertEntry(selected.At(index), path);
    }
  }
  UpdateControls();
}

void UpdateControls() {
  const auto entries = static_cast<int>(SendToList(LB_GETCOUNT, 0, 0));
  const auto selected = static_cast<int>(SendToList(LB_GETSELCOUNT, 0, 0));
  const ControlStates states = ComputeControlStates(entries, selected);
  EnableControl(kSelectAllId, states.select_all);
  EnableControl(kSelectNoneId, states.select_none);
  EnableControl(kRemoveId, states.remove);
  EnableControl(kClearListId, states.clear_list);
  EnableControl(kConvertButtonId, states.convert);
  EnableMenuItem(MainMenu(), kConvertMenuCommand,
                 MF_BYCOMMAND | (states.convert ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

}  // namespace opalwing::shell
