/*
 * Watches a thread for a dialog with a given caption, acts on it from a second thread and records
 * what happened. DialogHelper starts its thread on construction; that thread polls for the dialog,
 * runs the action and then waits for the window to go away. MessageBoxAnswerer supplies an action
 * that notes the box's parts and presses a button. The results are written on the helper thread
 * without a lock, so the accessors join that thread before they read. Create the helper on the
 * window's thread before the modal call, and ask for results after that call.
 */
#include "message_box_answerer.h"

#include <vector>

namespace opalwing::shell::testing {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;  // the static that holds the question
constexpr DWORD kPollMs = 10;

struct DialogSearch {
  const std::wstring* caption;
  HWND found;
};

// Returning TRUE goes on to the next window and FALSE ends the search, so the first match wins. If
// nothing matches, found keeps the null it started with.
BOOL CALLBACK MatchDialog(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<DialogSearch*>(context);
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  if (std::wstring(class_name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  // Read without a message: the window's thread may be waiting for this one.
  wchar_t caption[256] = {};
  InternalGetWindowText(window, caption, 256);
  if (*search->caption != caption) return TRUE;
  search->found = window;
  return FALSE;
}

// System icons are shared, so loading the same one again gives the same handle and comparing
// handles is enough.
bool ShowsIcon(HWND box, HICON icon) {
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == icon) return true;
  }
  return false;
}

}  // namespace

HWND FindDialogOfThread(DWORD thread_id, const std::wstring& caption) {
  DialogSearch search{&caption, nullptr};
  EnumThreadWindows(thread_id, MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FocusOfThread(DWORD thread_id) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(thread_id, &info) ? info.hwndFocus : nullptr;
}

std::wstring WindowText(HWND window) {
  std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1);
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  // Building the string from the pointer stops at the first zero, which drops the terminator.
  return text.data();
}

// The constructing thread is taken as the one that will own the dialog. helper_ is declared last
// in the class, so all that Run reads has been initialised before the thread starts.
DialogHelper::DialogHelper(std::wstring caption, std::function<void(HWND)> action,
                           DWORD wait_ms)
    : caption_(std::move(caption)),
      action_(std::move(action)),
      wait_ms_(wait_ms),
      window_thread_(GetCurrentThreadId()),
      helper_([this] { Run(); }) {}

DialogHelper::~DialogHelper() {
  // Destroying a std::thread that is still joinable ends the program, so even a test that never
  // asks for a result waits here.
  if (helper_.joinable()) helper_.join();
}

bool DialogHelper::Appeared() {
  if (helper_.joinable()) helper_.join();
  return appeared_;
}

bool DialogHelper::ClosedAfterAction() {
  if (helper_.joinable()) helper_.join();
  return closed_;
}

// Both loops have the full wait_ms_ to themselves: with 10000 and steps of 10 that is up to 1000
// looks for the dialog, then up to 1000 for its end. If no dialog appears, both flags stay false
// and the action is not run.
void DialogHelper::Run() {
  HWND dialog = nullptr;
  for (DWORD waited = 0; dialog == nullptr && waited < wait_ms_; waited += kPollMs) {
    dialog = FindDialogOfThread(window_thread_, caption_);
    if (dialog == nullptr) Sleep(kPollMs);
  }
  if (dialog == nullptr) return;
  appeared_ = true;
  action_(dialog);
  for (DWORD waited = 0; IsWindow(dialog) && waited < wait_ms_; waited += kPollMs) {
    Sleep(kPollMs);
  }
  closed_ = !IsWindow(dialog);
}

// seen_ is declared before helper_, so it exists when the action first writes to it and is
// destroyed after helper_ has joined its thread.
MessageBoxAnswerer::MessageBoxAnswerer(std::wstring caption, int button, DWORD wait_ms)
    : helper_(
          std::move(caption),
          [this, button](HWND box) {
            // Everything is read before the button is pressed, because the press closes the box
            // and its controls go with it.
            seen_.text = WindowText(GetDlgItem(box, kMessageBoxTextId));
            seen_.owner = GetWindow(box, GW_OWNER);
            seen_.has_yes = GetDlgItem(box, IDYES) != nullptr;
            seen_.has_no = GetDlgItem(box, IDNO) != nullptr;
            seen_.has_cancel = GetDlgItem(box, IDCANCEL) != nullptr;
            seen_.has_ok = GetDlgItem(box, IDOK) != nullptr;
            seen_.shows_question_icon = ShowsIcon(box, LoadIconW(nullptr, IDI_QUESTION));
            // A press of the button, as the mouse would give it.
            PostMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
          },
          wait_ms) {}

const SeenMessageBox& MessageBoxAnswerer::Seen() {
  // Joins the helper thread, so the fields that the action filled in are complete when the
  // reference is returned.
  seen_.appeared = helper_.Appeared();
  seen_.closed_after_answer = helper_.ClosedAfterAction();
  return seen_;
}

}  // namespace opalwing::shell::testing
