// Output panes in memory. The first behaves as the window's: insertion at a caret that
// follows the inserted text, line count = line breaks + 1, emptied whole.
#pragma once

#include <string>
#include <vector>

#include "reporting/output_pane.h"

namespace opalwing::testing {

class MemoryPane final : public OutputPane {
 public:
  int LineCount() const override { return CountPaneLines(text_); }
  void Clear() override {
    text_.clear();
    caret_ = 0;
    ++clear_count_;
  }
  void InsertAtCaret(std::string_view text) override {
    text_.insert(caret_, text);
    caret_ += text.size();
  }

  const std::string& Text() const { return text_; }
  int ClearCount() const { return clear_count_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    caret_ = text_.size();
  }
  void MoveCaret(std::size_t position) { caret_ = position; }

 private:
  std::string text_;
  std::size_t caret_ = 0;
  int clear_count_ = 0;
};

// Keeps each insertion apart too, so that a test can rebuild the pane text that a
// failing log must give around every message.
class RecordingPane final : public OutputPane {
 public:
  int LineCount() const override { return CountPaneLines(text_); }
  void Clear() override { text_.clear(); }
  void InsertAtCaret(std::string_view text) override {
    text_ += text;
    insertions_.emplace_back(text);
  }
  const std::string& Text() const { return text_; }
  const std::vector<std::string>& Insertions() const { return insertions_; }

 private:
  std::string text_;
  std::vector<std::string> insertions_;
};

// Installs a fresh pane for the life of the object.
class ScopedMemoryPane {
 public:
  ScopedMemoryPane() { InstallOutputPane(&pane_); }
  ~ScopedMemoryPane() { InstallOutputPane(nullptr); }
  ScopedMemoryPane(const ScopedMemoryPane&) = delete;
  ScopedMemoryPane& operator=(const ScopedMemoryPane&) = delete;
  MemoryPane* operator->() { return &pane_; }
  MemoryPane& operator*() { return pane_; }

 private:
  MemoryPane pane_;
};

}  // namespace opalwing::testing
