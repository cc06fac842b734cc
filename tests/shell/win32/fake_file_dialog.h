// A stand-in for the system's file-open dialog. This file defines the window code's
// CreateFileOpenDialog in place of the program's, so the seam lives in the tests alone. It plays a person who picks the given paths (or
// cancels), and records what OpenFiles asked of it.
#pragma once

#include <shobjidl.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace opalwing::shell::testing {

struct FileDialogPicks {
  // Each chosen item's file-system path; nullopt is an item that has none.
  std::vector<std::optional<std::wstring>> items;
  bool cancel = false;
  // Runs while the dialog is shown, as a person using the main window meanwhile.
  std::function<void()> while_shown;
};

struct FileDialogRecord {
  int created = 0;
  std::vector<std::pair<std::wstring, std::wstring>> file_types;
  bool options_read = false;
  FILEOPENDIALOGOPTIONS options_set = 0;
  bool shown = false;
  HWND owner = reinterpret_cast<HWND>(-1);
  bool asked_for_single_result = false;
  bool asked_for_results = false;
  // References still held on every object the stand-in has handed out.
  int outstanding_references = 0;
};

// From now on OpenFiles gets the stand-in, which plays these picks once each time.
void UseFakeFileDialog(FileDialogPicks picks);
// The system's dialog again.
void UseSystemFileDialog();
const FileDialogRecord& FakeFileDialogRecord();

}  // namespace opalwing::shell::testing
