#include "lab/failure_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quillmere {

namespace fs = std::filesystem;

std::string FailureFileName(const std::string& folder, std::uint64_t index) {
  return (fs::path(folder) / ("start-" + std::to_string(index) + ".txt")).string();
}

bool IsFailureFileName(const std::string& name) {
  constexpr std::string_view kBefore = "start-", kAfter = ".txt";
  if (name.size() <= kBefore.size() + kAfter.size()) return false;
  if (!name.starts_with(kBefore) || !name.ends_with(kAfter)) return false;
  const std::string digits =
      name.substr(kBefore.size(), name.size() - kBefore.size() - kAfter.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string PrepareFailureFolder(const std::string& folder, bool clear) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) {
    fs::create_directories(folder, error);
    return error ? folder + ": cannot be made: " + error.message() : std::string();
  }
  if (!fs::is_directory(status)) return folder + ": is not a folder";

  std::vector<fs::path> earlier;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (IsFailureFileName(it->path().filename().string()) &&
        it->symlink_status(error).type() == fs::file_type::regular) {
      earlier.push_back(it->path());
    }
  }
  if (error) return folder + ": cannot be read: " + error.message();
  if (earlier.empty()) return {};
  if (!clear) {
    std::sort(earlier.begin(), earlier.end());
    return folder + ": holds " + std::to_string(earlier.size()) + " report(s) of an earlier run (" +
           earlier.front().filename().string() + (earlier.size() > 1 ? ", ..." : "") +
           "): choose another folder, or give --clear-failures to remove them first";
  }
  for (const fs::path& file : earlier) {
    if (!fs::remove(file, error) && error) {
      return file.string() + ": cannot be removed: " + error.message();
    }
  }
  return {};
}

}  // namespace quillmere
