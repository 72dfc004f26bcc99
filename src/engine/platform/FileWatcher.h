#pragma once
// Tells which files under a folder were saved since it was last asked (Linux inotify). Nothing
// runs in the background: the changes wait in the kernel until TakeChanges reads them.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace ct {

/// Watches a folder and every folder below it (folders made later included). Main thread only.
class FileWatcher {
 public:
  /// Starts watching `root`. Fails when it is not a folder or the system refuses to watch it.
  static Result<std::unique_ptr<FileWatcher>> Open(std::filesystem::path root);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  /// The files written and closed, or moved into place (how editors save), since the last
  /// call: paths relative to the root with '/' between folders, each once, sorted. Never waits.
  std::vector<std::string> TakeChanges();

 private:
  explicit FileWatcher(std::filesystem::path root, int fd) : root_(std::move(root)), fd_(fd) {}
  /// Watches `folder` (relative to the root; empty: the root) and the folders below it. With
  /// `found`, the files already in them go there (a folder just made may have been filled
  /// before its watch began).
  void WatchTree(const std::string& folder, std::set<std::string>* found);

  std::filesystem::path root_;
  int fd_ = -1;
  std::map<int, std::string> folders_;  // by watch descriptor: folder relative to the root
};

}  // namespace ct
