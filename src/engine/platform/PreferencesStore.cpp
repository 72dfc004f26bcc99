#include "engine/platform/PreferencesStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace ct {

namespace fs = std::filesystem;

namespace {

constexpr int kFormatVersion = 1;
// As many links in a row as the system itself follows before it gives up.
constexpr int kMostLinkHops = 40;

std::string Quoted(const fs::path& path) {
  // Built with append: GCC 12 warns falsely (-Wrestrict) on "'" + string at -O2.
  std::string out = "'";
  out.append(path.string()).push_back('\'');
  return out;
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string Found(const Json& value) { return ", found " + JsonExcerpt(value); }

// The same map the store keeps its values in.
using StoreValues = std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>;

// Checks the shape of a loaded file and fills `values`; returns what is wrong, empty if nothing.
std::string ReadStore(std::string_view text, StoreValues& values) {
  Result<Json> parsed = ParseJson(text, {});
  if (!parsed) return parsed.Message();
  const Json& root = parsed.Value();
  if (!root.is_object()) return "the top level is not an object";
  for (const auto& [field, value] : root.items()) {
    if (field != "version" && field != "ints" && field != "strings") {
      return "unknown field " + JsonExcerpt(Json(field));
    }
  }
  const auto version = root.find("version");
  if (version == root.end()) return "\"version\" is missing";
  if (!version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion) {
    return "\"version\" must be " + std::to_string(kFormatVersion) + Found(*version);
  }
  // A file written by hand may leave out a section it has nothing for.
  if (const auto ints = root.find("ints"); ints != root.end()) {
    if (!ints->is_object()) return "\"ints\" must be an object" + Found(*ints);
    for (const auto& [key, value] : ints->items()) {
      const bool fits =
          (value.is_number_unsigned() &&
           value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) ||
          (value.is_number_integer() && !value.is_number_unsigned() &&
           value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
      if (!fits) {
        return "\"ints\"." + JsonExcerpt(Json(key)) + " must be a 32-bit integer" + Found(value);
      }
      values[key] = std::int32_t(value.get<std::int64_t>());
    }
  }
  if (const auto strings = root.find("strings"); strings != root.end()) {
    if (!strings->is_object()) return "\"strings\" must be an object" + Found(*strings);
    for (const auto& [key, value] : strings->items()) {
      if (!value.is_string())
        return "\"strings\"." + JsonExcerpt(Json(key)) + " must be a string" + Found(value);
      if (values.contains(key))
        return "key " + JsonExcerpt(Json(key)) + " is in both \"ints\" and \"strings\"";
      values[key] = value.get<std::string>();
    }
  }
  return {};
}

// Renames `from` to `to` unless `to` exists; returns the errno of the failure, 0 on success.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot rename without replacing: check first, then rename. Only this game
  // writes next to its preferences, so nothing else races for the name.
  std::error_code ec;
  if (fs::exists(to, ec)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves a damaged file to `<file>.damaged-N` with the first free N; returns where it went.
Result<fs::path> SetAside(const fs::path& file) {
  for (int n = 1;; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    const int error = RenameNoReplace(file, aside);
    if (error == 0) return aside;
    if (error != EEXIST) return Error{SystemReason(error)};
  }
}

}  // namespace

fs::path PreferencesPath(std::string_view explicitPath) {
  if (!explicitPath.empty()) return fs::path(explicitPath);
  if (std::string fromEnv = GetEnv("CUBETOWN_PREFS"); !fromEnv.empty()) return fs::path(fromEnv);
  const fs::path leaf = fs::path("cubetown") / "preferences.json";
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (fs::path dataHome = GetEnv("XDG_DATA_HOME"); dataHome.is_absolute()) return dataHome / leaf;
  if (std::string home = GetEnv("HOME"); !home.empty()) {
    return fs::path(home) / ".local" / "share" / leaf;
  }
  return fs::path("preferences.json");
}

PreferencesStore PreferencesStore::Open(fs::path file) {
  PreferencesStore store(std::move(file));
  const fs::path& path = store.file_;

  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return store;
  if (ec || !fs::is_regular_file(status)) {
    const std::string reason = ec ? ec.message() : "it is not a regular file";
    Log::Error("Preferences file " + Quoted(path) + " cannot be read (" + reason +
               "); starting with empty preferences and leaving it as it is");
    store.flushRefusal_ = "it could not be read when the game started (" + reason + ")";
    return store;
  }

  Result<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    const std::string& reason = bytes.Message();
    Log::Error("Preferences file " + Quoted(path) + " cannot be read (" + reason +
               "); starting with empty preferences and leaving it as it is");
    store.flushRefusal_ = "it could not be read when the game started (" + reason + ")";
    return store;
  }
  const std::string& text = bytes.Value();

  Result<void> read = store.ReadText(text);
  if (read) return store;
  const std::string& damage = read.Message();
  Result<fs::path> aside = SetAside(path);
  if (!aside.Ok()) {
    Log::Error("Preferences file " + Quoted(path) + " is damaged (" + damage +
               ") and could not be moved aside (" + aside.Message() +
               "); starting with empty preferences and leaving it as it is");
    store.flushRefusal_ = "it is damaged and could not be moved aside";
    return store;
  }
  Log::Error("Preferences file " + Quoted(path) + " is damaged (" + damage + "); moved it to " +
             Quoted(*aside) + " and starting with empty preferences");
  return store;
}

Result<void> PreferencesStore::ReadText(std::string_view text) {
  StoreValues values;
  if (std::string damage = ReadStore(text, values); !damage.empty()) return Error{damage};
  values_ = std::move(values);
  return Success();
}

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::int32_t* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

std::optional<PreferencesStore::Value> PreferencesStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool PreferencesStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PreferencesStore::DeleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void PreferencesStore::DeleteAll() { values_.clear(); }

Result<void> PreferencesStore::Flush() const {
  // An in-memory store has nowhere to go: there is nothing to save, which is not a failure.
  if (!Persistent()) return Success();
  const std::string failure = "Could not save preferences to " + Quoted(file_) + ": ";
  if (!flushRefusal_.empty()) return Error{failure + flushRefusal_ + ", so it is left as it is"};

  Json ints = Json::object();
  Json strings = Json::object();
  for (const auto& [key, value] : values_) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
      ints[key] = *i;
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }
  const Json root = {{"version", kFormatVersion}, {"ints", ints}, {"strings", strings}};
  std::string text;
  try {
    text = root.dump(2) + "\n";
  } catch (const Json::type_error&) {
    return Error{failure + "a key or string value is not valid UTF-8"};
  }

  // A link stays a link: the file it leads to (even one not there yet) is the one replaced.
  std::error_code ec;
  fs::path target = file_;
  for (int hops = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    if (hops == kMostLinkHops) {
      return Error{failure + "it is a link that leads to " + std::to_string(kMostLinkHops) +
                   " more links (a loop?)"};
    }
    const fs::path leadsTo = fs::read_symlink(target, ec);
    if (ec) return Error{failure + "cannot follow the link (" + ec.message() + ")"};
    target = leadsTo.is_absolute() ? leadsTo : target.parent_path() / leadsTo;
  }
  const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  fs::create_directories(directory, ec);
  if (ec)
    return Error{failure + "cannot create directory " + Quoted(directory) + " (" + ec.message() +
                 ")"};

  // The new file gets the permissions of the old one; a new store those of any new file.
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;

  fs::path temp = target;
  temp += ".tmp";
  // When replacing, created private and writable, and given the old file's mode once written.
  const int fd =
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, replacing ? 0600 : 0666);
  if (fd < 0)
    return Error{failure + "cannot create " + Quoted(temp) + " (" + SystemReason(errno) + ")"};
  // Each step must succeed before the next: a rename after a short write would lose the store.
  int error = 0;
  for (std::size_t done = 0; done < text.size() && error == 0;) {
    const ssize_t n = calls_.write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = n < 0 ? errno : EIO;
    }
  }
  if (error == 0 && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  if (error == 0 && calls_.fsync(fd) != 0) error = errno;
  if (calls_.close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    std::remove(temp.c_str());
    return Error{failure + "cannot write " + Quoted(temp) + " (" + SystemReason(error) + ")"};
  }
  if (flushStepHook_ && !flushStepHook_(FlushStep::TempFileWritten)) {
    return Error{failure + "the flush was stopped after writing " + Quoted(temp)};
  }

  if (calls_.rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    std::remove(temp.c_str());
    return Error{failure + "cannot replace it (" + SystemReason(error) + ")"};
  }
  if (flushStepHook_ && !flushStepHook_(FlushStep::Renamed)) {
    return Error{failure + "the flush was stopped after renaming " + Quoted(temp)};
  }

  // The rename is durable only once the directory entry is on disk too.
  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return Error{failure + "cannot open directory " + Quoted(directory) + " (" +
                 SystemReason(errno) + ")"};
  error = ::fsync(dir) == 0 ? 0 : errno;
  ::close(dir);
  // Some file systems cannot sync a directory and say so with EINVAL; nothing more can be done.
  if (error != 0 && error != EINVAL) {
    return Error{failure + "cannot sync directory " + Quoted(directory) + " (" +
                 SystemReason(error) + ")"};
  }
  return Success();
}

}  // namespace ct
