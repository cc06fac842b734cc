// Acts on a modal window the way a person would: a second thread waits for a
// dialog with the given caption to appear on the window thread, looks at it and
// acts on it (presses a button, a key, its close box), while the window thread
// sits in the dialog's own modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

namespace opalwing::shell::testing {

// A top-level dialog-class window (#32770) of the thread with this caption.
HWND FindDialogOfThread(DWORD thread_id, const std::wstring& caption);
// The window that has the keyboard focus on that thread.
HWND FocusOfThread(DWORD thread_id);
std::wstring WindowText(HWND window);

class DialogHelper {
 public:
  // action runs on the helper thread with the dialog, once it has appeared.
  DialogHelper(std::wstring caption, std::function<void(HWND dialog)> action,
               DWORD wait_ms = 10000);
  DialogHelper(const DialogHelper&) = delete;
  DialogHelper& operator=(const DialogHelper&) = delete;
  ~DialogHelper();

  // Wait for the helper to finish.
  bool Appeared();
  bool ClosedAfterAction();
  DWORD WindowThread() const { return window_thread_; }

 private:
  void Run();

  std::wstring caption_;
  std::function<void(HWND)> action_;
  DWORD wait_ms_;
  DWORD window_thread_;
  bool appeared_ = false;
  bool closed_ = false;
  std::thread helper_;
};

struct SeenMessageBox {
  bool appeared = false;
  std::wstring text;
  HWND owner = nullptr;
  bool has_yes = false;
  bool has_no = false;
  bool has_cancel = false;
  bool has_ok = false;
  bool shows_question_icon = false;
  bool closed_after_answer = false;
};

// Answers the message box with this caption by pressing IDYES or IDNO.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer(std::wstring caption, int button, DWORD wait_ms = 10000);
  const SeenMessageBox& Seen();

 private:
  SeenMessageBox seen_;
  DialogHelper helper_;
};

}  // namespace opalwing::shell::testing
