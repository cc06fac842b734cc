// What the fault tests share: a run of conversions into a pane that keeps every
// message apart, and a picture of a folder to show that nothing else changed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "conversion/conversion_run.h"
#include "tests/support/memory_pane.h"

namespace opalwing::testing {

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
