#pragma once
// A throw-away assets folder for tests: files written from text, removed afterwards.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace ct::test {

/// Files of an assets folder: path relative to the folder -> text.
using AssetFiles = std::map<std::string, std::string>;

/// An assets folder under the system's temporary folder, made from `files` and removed when
/// it goes.
class AssetFolder {
 public:
  explicit AssetFolder(const AssetFiles& files = {}) {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("cubetown-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets");
    for (const auto& [path, text] : files) Write(path, text);
  }
  ~AssetFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  /// The assets folder itself.
  std::filesystem::path Assets() const { return root_ / "assets"; }
  /// The folder that holds the assets folder (for files that must lie outside it).
  std::filesystem::path Outside() const { return root_; }

  /// Writes `text` to `path`, relative to the assets folder.
  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = Assets() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace ct::test
