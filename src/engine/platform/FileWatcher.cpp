/*
 * Collects the paths of saved files from the kernel's inotify queue. Open creates the queue and
 * has WatchTree add one watch per folder, because inotify does not look into subfolders; folders_
 * maps each watch back to its relative path. TakeChanges drains the queue, builds paths through
 * that map and calls WatchTree again for folders that appear later.
 */
#include "engine/platform/FileWatcher.h"

#include <fmt/format.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace ct {

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
// IN_CREATE is needed for new folders; TakeChanges ignores it for a plain file, which counts once
// closed after writing or moved in.
constexpr uint32_t kFolderEvents = kFileEvents | IN_CREATE;
}  // namespace

Result<std::unique_ptr<FileWatcher>> FileWatcher::Open(fs::path root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    return Error{fmt::format("cannot watch {}: not a folder", root.string())};
  }
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return Error{fmt::format("cannot watch {}: {}", root.string(), std::strerror(errno))};
  std::unique_ptr<FileWatcher> watcher(new FileWatcher(std::move(root), fd));
  watcher->WatchTree("", nullptr);
  // WatchTree adds no entry when the root's own watch fails, while a failing subfolder costs only
  // a warning.
  if (watcher->folders_.empty()) {
    return Error{fmt::format("cannot watch {}: {}", watcher->root_.string(), std::strerror(errno))};
  }
  return watcher;
}

FileWatcher::~FileWatcher() {
  if (fd_ >= 0) close(fd_);
}

void FileWatcher::WatchTree(const std::string& folder, std::set<std::string>* found) {
  const fs::path path = folder.empty() ? root_ : root_ / folder;
  // Watching before listing leaves no gap: a file made in between may turn up both ways, and the
  // set keeps one.
  const int wd = inotify_add_watch(fd_, path.c_str(), kFolderEvents);
  if (wd < 0) {
    Log::Warning(fmt::format("Changes in {} will not be seen: {}", path.string(), std::strerror(errno)));
    return;
  }
  folders_[wd] = folder;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string path = folder.empty() ? name : folder + "/" + name;
    if (entry.is_directory(ec)) {
      WatchTree(path, found);
    } else if (found) {
      found->insert(path);
    }
  }
}

std::vector<std::string> FileWatcher::TakeChanges() {
  std::set<std::string> changed;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    // The descriptor is non-blocking, so on an empty queue read fails instead of waiting.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += ssize_t(sizeof(inotify_event) + event->len);
      auto folder = folders_.find(event->wd);
      // Events about the watched folder itself carry no name, so their len is 0.
      if (folder == folders_.end() || event->len == 0) continue;
      const std::string name = event->name;
      const std::string path = folder->second.empty() ? name : folder->second + "/" + name;
      if (event->mask & IN_ISDIR) {
        // A new folder: files saved into it from now on are seen too.
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) WatchTree(path, &changed);
      } else if (event->mask & kFileEvents) {
        changed.insert(path);
      }
    }
  }
  return {changed.begin(), changed.end()};
}

}  // namespace ct
