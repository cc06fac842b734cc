#include "tests/faults/fault_support.h"

#include "platform/text_encoding.h"
#include "tests/support/temp_folder.h"

namespace opalwing::testing {

RecordedRun RecordConversions(const std::vector<std::filesystem::path>& paths) {
  RecordingPane pane;
  InstallOutputPane(&pane);
  RecordedRun run;
  for (const auto& path : paths) run.result = ConvertFile(path);
  InstallOutputPane(nullptr);
  run.pane_text = pane.Text();
  run.insertions = pane.Insertions();
  return run;
}

FolderSnapshot SnapshotFolder(const std::filesystem::path& folder) {
  FolderSnapshot snapshot;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      snapshot[name] = "<link>";
    } else if (entry.is_regular_file()) {
      const auto bytes = ReadFileBytes(entry.path());
      snapshot[name] = std::string(bytes.begin(), bytes.end());
    } else if (entry.is_directory()) {
      std::string listing = "<folder>";
      for (const auto& [inner, content] : SnapshotFolder(entry.path())) listing += " " + inner;
      snapshot[name] = listing;
    } else {
      snapshot[name] = "<other>";
    }
  }
  return snapshot;
}

std::string RunOpening(const std::filesystem::path& path) {
  return "\r\n*************************\r\nConversion - Start \r\nOpening File '" +
         platform::PathToUtf8(path) + "'\r\n";
}

}  // namespace opalwing::testing
