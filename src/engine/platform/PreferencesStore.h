#pragma once
// The player's preferences: integers and strings by key, kept in one JSON file per user.
// Writes stay in memory until Flush(), which replaces the whole file atomically, so a crash or
// a full disk leaves either the old file or the new one, never a mix.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.h"

namespace ct {

/// The preferences file to use. `explicitPath` (the game's command-line option) wins when it is
/// not empty; then $CUBETOWN_PREFS; then $XDG_DATA_HOME/cubetown/preferences.json when
/// XDG_DATA_HOME is an absolute path; then $HOME/.local/share/cubetown/preferences.json; and
/// with none of these, preferences.json in the working directory.
std::filesystem::path PreferencesPath(std::string_view explicitPath = {});

/// The points of a flush at which a test hook may stop it, the way a crash or power cut would.
enum class FlushStep {
  /// The temporary file next to the target is written and synced; the target is untouched.
  TempFileWritten = 0,
  /// The temporary file has been renamed over the target; the directory is not synced yet.
  Renamed = 1,
};

/// The system calls a flush makes, for tests to replace one with a failing one the way a full,
/// broken or read-only disk would fail (set errno and return -1).
struct FlushCalls {
  /// As ::write.
  ssize_t (*write)(int fd, const void* data, std::size_t size) = ::write;
  /// As ::fsync.
  int (*fsync)(int fd) = ::fsync;
  /// As ::close.
  int (*close)(int fd) = ::close;
  /// As ::rename.
  int (*rename)(const char* from, const char* to) = ::rename;
};

/// Integers and strings by key, loaded from one file and written back only by Flush().
/// A key holds one value: setting a string under a key that held an integer replaces it, and
/// reading it as an integer then gives 0. Main thread only.
class PreferencesStore {
 public:
  /// What a key holds: an integer or a string.
  using Value = std::variant<std::int32_t, std::string>;

  /// Called at each FlushStep; returning false stops the flush right there and leaves the files
  /// as they are at that point (no clean-up), as a crash would.
  using FlushStepHook = std::function<bool(FlushStep step)>;

  /// Opens the store kept in `file`. A missing file gives an empty store. A damaged file (not
  /// JSON, wrong shape, wrong value types) is reported as an error line on the log, moved aside
  /// to `<file>.damaged-N` (the first N from 1 that is free) and the store starts empty. A file
  /// that cannot be read or moved aside is left as it is, and Flush() refuses to replace it.
  static PreferencesStore Open(std::filesystem::path file);
  /// A store kept in memory only, for headless runs: it starts empty and Flush() writes nothing.
  static PreferencesStore InMemory() { return PreferencesStore(std::filesystem::path{}); }
  /// Whether Flush() writes to a file (false for an in-memory store).
  bool Persistent() const { return !file_.empty(); }

  /// A store moves but is not copied: two copies flushing to one file would undo each other.
  PreferencesStore(PreferencesStore&&) = default;
  /// See the move constructor.
  PreferencesStore& operator=(PreferencesStore&&) = default;

  /// The file this store reads from and flushes to (empty for an in-memory store).
  const std::filesystem::path& File() const { return file_; }

  /// The integer under `key`; `defaultValue` when the key is missing or holds a string.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  /// The string under `key`; `defaultValue` when the key is missing or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// Stores an integer under `key`, replacing whatever the key held. In memory until Flush().
  void SetInt(std::string_view key, std::int32_t value);
  /// Stores a string under `key`, replacing whatever the key held. In memory until Flush().
  void SetString(std::string_view key, std::string_view value);

  /// Replaces every value with the ones in `text`, the contents of a preferences file. When
  /// the text is damaged, returns what is wrong ("\"version\" is missing") and changes nothing.
  Result<void> ReadText(std::string_view text);

  /// What `key` holds, of either kind; nothing when it is missing.
  std::optional<Value> Find(std::string_view key) const;

  /// Whether `key` holds a value of either kind.
  bool HasKey(std::string_view key) const;
  /// Removes `key` and its value, if any. In memory until Flush().
  void DeleteKey(std::string_view key);
  /// Removes every key. In memory until Flush(), which then writes an empty store.
  void DeleteAll();

  /// Writes the whole store to File(): a temporary file next to it, synced, renamed over it,
  /// then the directory synced. Creates missing parent directories. The new file keeps the
  /// permissions of the one it replaces (a read-only file stays read-only). When File() is a
  /// symbolic link, the file it leads to is replaced and the link stays. On failure returns an
  /// error naming the file and the system's reason; the old file stays whole and the values
  /// stay in memory, so a later Flush() can try again.
  Result<void> Flush() const;

  /// Installs a hook called at each FlushStep (tests use it to act out a crash); empty removes it.
  void SetFlushStepHook(FlushStepHook hook) { flushStepHook_ = std::move(hook); }
  /// Replaces the system calls Flush() makes (tests use it to act out a failing disk).
  void SetFlushCalls(FlushCalls calls) { calls_ = calls; }

 private:
  explicit PreferencesStore(std::filesystem::path file) : file_(std::move(file)) {}

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  // Set when the file on disk could not be read or set aside: flushing would destroy it.
  std::string flushRefusal_;
  FlushStepHook flushStepHook_;
  FlushCalls calls_;
};

}  // namespace ct
