// What the fault tests share: a pane that keeps every message apart, a run of one
// conversion into it, and a picture of a folder to show that nothing else changed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "reporting/output_pane.h"

namespace opalwing::testing {

// Records each insertion on its own, so that a test can rebuild the pane text that
// a failing log must give around every message.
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

struct RecordedRun {
  ConversionResult result;
  std::string pane_text;
  std::vector<std::string> insertions;
};

// Converts each path in turn, as the batch does, with a fresh pane installed.
RecordedRun RecordConversions(const std::vector<std::filesystem::path>& paths);

// Every entry of a folder: a regular file by its bytes, anything else by its kind
// (a folder also by what it holds).
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot SnapshotFolder(const std::filesystem::path& folder);

// The pane lines of a conversion run of path up to its "Opening File" line.
std::string RunOpening(const std::filesystem::path& path);

}  // namespace opalwing::testing
