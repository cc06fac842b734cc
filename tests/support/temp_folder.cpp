#include "tests/support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace opalwing::testing {

TempFolder::TempFolder() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  do {
    path_ = base / ("opalwing-test-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
  // Final paths name the real folder, so compare against its canonical form.
  path_ = std::filesystem::canonical(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::FileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& path)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

std::filesystem::path MakeDeepFolder(const std::filesystem::path& base, std::size_t length) {
  std::filesystem::path folder = base;
  while (folder.native().size() + 101 < length) folder /= std::string(100, 'd');
  folder /= std::string(length - folder.native().size() - 1, 'e');
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string FinalPathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return "\\\\?\\" + path.string();
#else
  return path.string();
#endif
}

bool CorpusAvailable() { return std::filesystem::is_directory(OPALWING_CORPUS_DIR); }

std::filesystem::path CorpusFile(const std::string& relative_path) {
  return std::filesystem::path(OPALWING_CORPUS_DIR) / relative_path;
}

}  // namespace opalwing::testing
