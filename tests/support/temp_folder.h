// A fresh folder for one test, removed afterwards; optionally the working directory
// for the test's life, since the log file lands there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace opalwing::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  // File names in the folder, sorted.
  std::vector<std::string> FileNames() const;

 private:
  std::filesystem::path path_;
};

class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& path);
  ~ScopedWorkingDirectory();
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// A chain of folders below base whose path is `length` characters long, made on disk:
// for paths at the bounds of the output naming rule.
std::filesystem::path MakeDeepFolder(const std::filesystem::path& base, std::size_t length);

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
std::string ReadFileText(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// How messages show a file's final path: Windows gives it in its long-path form.
std::string FinalPathText(const std::filesystem::path& path);

// A file of the shared corpus, or nothing when the corpus is not beside the project.
std::filesystem::path CorpusFile(const std::string& relative_path);
bool CorpusAvailable();

}  // namespace opalwing::testing
