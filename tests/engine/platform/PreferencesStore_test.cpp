/*
 * Runs PreferencesStore against real files: a test opens a store on a path, changes values,
 * flushes, then opens the same path again and compares what comes back, usually together with the
 * file's bytes or the captured log. Values live in memory until Flush, which writes a ".tmp" file
 * next to the target and renames it into place, so many tests look at what is on disk between
 * those steps. Failures are brought about by a step hook, replaced system calls, obstacles in the
 * directory or a killed child process. Error texts are compared in full, so rewording a message in
 * the store means changing it here too.
 */
#include "engine/platform/PreferencesStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so contents can be compared exactly. A file that cannot
// be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content; the stream closes on return, so a store opened next sees all of it.
// The parent directory must already exist, since a stream creates none.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Puts the path in single quotes, as the store's messages do. Streaming an fs::path directly would
// give double quotes and escapes instead.
std::string Q(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// += appends to the file name without a separator: "prefs.json" and ".tmp" give "prefs.json.tmp",
// where / would make a path inside "prefs.json".
fs::path WithSuffix(fs::path path, const std::string& suffix) {
  path += suffix;
  return path;
}

// Starting content for the tests that need an existing file. Their expected values depend on it:
// coins 5 and name "Ana" mean the old file is still there, and level 2, which no test changes,
// shows that a flush keeps values it was not asked to touch.
const std::string kSavedStore =
    R"({"version":1,"ints":{"coins":5,"level":2},"strings":{"name":"Ana"}})";

// A fresh, empty directory per test, removed afterwards.
class PreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep test processes that run at the same time apart. An earlier
    // process may have had the same id and died before TearDown, hence the removal before the
    // directory is made.
    dir_ = fs::temp_directory_path() /
           ("cubetown-prefs-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Case names become directory names here, so within a test they must be unique and free of
  // slashes. Asking for the same name twice returns the same directory with its files still in it.
  fs::path Dir(const std::string& name) const {
    fs::create_directories(dir_ / name);
    return dir_ / name;
  }

  fs::path dir_;
};

TEST_F(PreferencesStoreTest, ValuesSurviveFlushAndReopen) {
  struct Case {
    std::string name;
    std::string key;
    std::variant<std::int32_t, std::string> value;
  };
  const std::vector<Case> cases = {
      {"positive int", "coins", 1234},
      {"negative int", "offset", -17},
      {"int32 max", "big", std::numeric_limits<std::int32_t>::max()},
      {"int32 min", "small", std::numeric_limits<std::int32_t>::min()},
      {"plain string", "name", std::string("Ana")},
      {"empty string", "blank", std::string()},
      {"non-ASCII string", "greeting", std::string("Zo\xC3\xAB \xF0\x9F\x8E\xB2")},
      {"quotes and newline", "note", std::string("say \"hi\"\nthen go")},
      {"key with dots and spaces", "level 1.best", 42},
      {"empty key", "", std::string("nameless")},
  };
  // Parent directories that do not exist yet: the flush creates them.
  const fs::path file = dir_ / "not" / "yet" / "prefs.json";

  PreferencesStore store = PreferencesStore::Open(file);
  // All the cases go into one store and one flush, so their keys must differ. This also shows that
  // odd keys, such as the empty one, do not disturb their neighbours.
  for (const Case& c : cases) {
    if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
      store.SetInt(c.key, *i);
    } else {
      store.SetString(c.key, std::get<std::string>(c.value));
    }
  }
  const Result<void> flushed = store.Flush();
  ASSERT_TRUE(flushed.Ok()) << flushed.Message();

  // Capturing starts only now, so the check below is about reading the file back: a file the store
  // wrote itself must load without a single log line.
  LogCapture log;
  const PreferencesStore reopened = PreferencesStore::Open(file);
  EXPECT_TRUE(log.Lines().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(reopened.HasKey(c.key));
    if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
      EXPECT_EQ(reopened.GetInt(c.key), *i);
    } else {
      EXPECT_EQ(reopened.GetString(c.key), std::get<std::string>(c.value));
    }
  }
}

// A missing file is the normal first start: Open neither logs anything nor creates the file. The
// fallback is 0 or "" unless the caller passes one, as with 7 and "Guest".
TEST_F(PreferencesStoreTest, MissingKeysReadAsZeroOrEmpty) {
  const fs::path file = dir_ / "prefs.json";
  LogCapture log;
  const PreferencesStore store = PreferencesStore::Open(file);

  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("coins"), 0);
  EXPECT_EQ(store.GetString("name"), "");
  EXPECT_EQ(store.GetInt("coins", 7), 7);
  EXPECT_EQ(store.GetString("name", "Guest"), "Guest");
}

// Setting a key as one kind drops its value of the other kind: after SetInt("k", 3) and
// SetString("k", "x"), the int reads 0 and the string "x". Reading as the wrong kind gives the
// default and converts nothing, so the string "12" reads as int 0.
TEST_F(PreferencesStoreTest, KeyHoldsOneKindOfValue) {
  struct Case {
    std::string name;
    std::function<void(PreferencesStore&)> change;
    bool hasKey;
    std::int32_t asInt;
    std::string asString;
  };
  const std::vector<Case> cases = {
      {"int read as string is empty", [](PreferencesStore& s) { s.SetInt("k", 3); }, true, 3, ""},
      {"string read as int is zero", [](PreferencesStore& s) { s.SetString("k", "12"); }, true, 0,
       "12"},
      {"string replaces int",
       [](PreferencesStore& s) {
         s.SetInt("k", 3);
         s.SetString("k", "x");
       },
       true, 0, "x"},
      {"int replaces string",
       [](PreferencesStore& s) {
         s.SetString("k", "x");
         s.SetInt("k", 4);
       },
       true, 4, ""},
      {"delete removes an int",
       [](PreferencesStore& s) {
         s.SetInt("k", 3);
         s.DeleteKey("k");
       },
       false, 0, ""},
      {"delete removes a string",
       [](PreferencesStore& s) {
         s.SetString("k", "x");
         s.DeleteKey("k");
       },
       false, 0, ""},
      {"delete all",
       [](PreferencesStore& s) {
         s.SetString("k", "x");
         s.SetInt("other", 1);
         s.DeleteAll();
       },
       false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Dir(c.name) / "prefs.json";
    PreferencesStore store = PreferencesStore::Open(file);
    c.change(store);
    ASSERT_TRUE(store.Flush().Ok());
    const PreferencesStore reopened = PreferencesStore::Open(file);
    // The same answers are expected from the store in memory and from the file it wrote. The cast
    // gives both list entries one pointer type; without it the type of the braced list could not
    // be deduced.
    for (const PreferencesStore* s : {static_cast<const PreferencesStore*>(&store), &reopened}) {
      EXPECT_EQ(s->HasKey("k"), c.hasKey);
      EXPECT_EQ(s->GetInt("k"), c.asInt);
      EXPECT_EQ(s->GetString("k"), c.asString);
    }
    // Only the "delete all" case sets "other"; there it shows that DeleteAll reaches keys besides
    // "k", in the saved file as well.
    EXPECT_FALSE(reopened.HasKey("other"));
  }
}

TEST_F(PreferencesStoreTest, NothingReachesDiskBeforeFlush) {
  struct Case {
    std::string name;
    std::function<void(PreferencesStore&)> change;
    std::function<void(const PreferencesStore&)> expectAfterFlush;
  };
  const std::vector<Case> cases = {
      {"set a new int", [](PreferencesStore& s) { s.SetInt("gems", 3); },
       [](const PreferencesStore& s) { EXPECT_EQ(s.GetInt("gems"), 3); }},
      {"overwrite an int", [](PreferencesStore& s) { s.SetInt("coins", 6); },
       [](const PreferencesStore& s) { EXPECT_EQ(s.GetInt("coins"), 6); }},
      {"set a string", [](PreferencesStore& s) { s.SetString("name", "Bo"); },
       [](const PreferencesStore& s) { EXPECT_EQ(s.GetString("name"), "Bo"); }},
      {"delete a key", [](PreferencesStore& s) { s.DeleteKey("coins"); },
       [](const PreferencesStore& s) { EXPECT_FALSE(s.HasKey("coins")); }},
      {"delete all", [](PreferencesStore& s) { s.DeleteAll(); },
       [](const PreferencesStore& s) {
         EXPECT_FALSE(s.HasKey("coins"));
         EXPECT_FALSE(s.HasKey("name"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Dir(c.name) / "prefs.json";
    WriteFile(file, kSavedStore);
    PreferencesStore store = PreferencesStore::Open(file);
    c.change(store);
    // Comparing bytes, not values, also catches a rewrite that would have left the same values.
    // The ".tmp" check below shows that no flush was even begun.
    EXPECT_EQ(ReadFile(file), kSavedStore);
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));

    ASSERT_TRUE(store.Flush().Ok());
    c.expectAfterFlush(PreferencesStore::Open(file));
  }

  // A store whose file does not exist yet creates none until the flush.
  const fs::path fresh = Dir("fresh") / "prefs.json";
  PreferencesStore store = PreferencesStore::Open(fresh);
  store.SetInt("coins", 1);
  EXPECT_FALSE(fs::exists(fresh));
}

// Stopping before the rename leaves the old file (coins 5, "Ana"); stopping after it leaves the
// new one (coins 9, "Bo"). Flush reports failure in both cases, so a failed result does not prove
// that the old values are still on disk.
TEST_F(PreferencesStoreTest, CrashDuringFlushLeavesAWholeFile) {
  struct Case {
    std::string name;
    FlushStep crashAfter;
    std::string message;  // after "Could not save preferences to '<file>': "
    std::int32_t coinsAfterRestart;
    std::string nameAfterRestart;
  };
  const std::vector<Case> cases = {
      {"crash before the rename", FlushStep::TempFileWritten,
       "the flush was stopped after writing '{file}.tmp'", 5, "Ana"},
      {"crash after the rename", FlushStep::Renamed,
       "the flush was stopped after renaming '{file}.tmp'", 9, "Bo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Dir(c.name) / "prefs.json";
    WriteFile(file, kSavedStore);

    PreferencesStore store = PreferencesStore::Open(file);
    store.SetInt("coins", 9);
    store.SetString("name", "Bo");
    // Flush calls the hook after each step and stops when it returns false, so the step named in
    // the case is the last one carried out. The lambda refers to the loop's case, which outlives
    // this store.
    store.SetFlushStepHook([&](FlushStep step) { return step != c.crashAfter; });
    const Result<void> flushed = store.Flush();
    ASSERT_FALSE(flushed.Ok());
    std::string expected = c.message;
    // 6 is the length of "{file}". The real path is known only at run time, so the table holds
    // this marker in its place.
    expected.replace(expected.find("{file}"), 6, file.string());
    EXPECT_EQ(flushed.Message(), "Could not save preferences to " + Q(file) + ": " + expected);

    // The next start of the game reads a whole store, old or new, without complaint.
    LogCapture log;
    PreferencesStore restarted = PreferencesStore::Open(file);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(restarted.GetInt("coins"), c.coinsAfterRestart);
    EXPECT_EQ(restarted.GetString("name"), c.nameAfterRestart);
    EXPECT_EQ(restarted.GetInt("level"), 2);

    // And its own flush goes through, whatever temporary file the crash left behind.
    restarted.SetInt("coins", 11);
    ASSERT_TRUE(restarted.Flush().Ok());
    EXPECT_EQ(PreferencesStore::Open(file).GetInt("coins"), 11);
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
  }
}

TEST_F(PreferencesStoreTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
  struct Case {
    std::string name;
    std::string content;
    std::string damage;
  };
  // Columns count from 1. In the nesting case two objects are open before the first '[' at column
  // 32, so bracket n is level n + 2 at column 31 + n, and the first one too deep, level
  // kJsonMaxDepth + 1, is at column 30 + kJsonMaxDepth. In the long-value case the excerpt's
  // opening [" takes 2 bytes, which leaves kJsonExcerptBytes - 2 for the x's. The two out-of-range
  // ints are one past each end of the 32-bit range.
  const std::vector<Case> cases = {
      {"cut short", "{\"version\":1,\n\"ints\":{\"coins\":5",
       "malformed JSON at line 2, column 18: syntax error while parsing object - unexpected end "
       "of input; expected '}'"},
      {"empty file", "",
       "malformed JSON at line 1, column 1: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {"bytes that are not UTF-8", "{\"version\":1,\"strings\":{\"name\":\"\xff\"}}",
       "malformed JSON at line 1, column 33: syntax error while parsing value - invalid string: "
       "ill-formed UTF-8 byte; last read: '\"\xff'"},
      {"number too large for a double", "{\"version\":1,\"ints\":{\"coins\":1e400}}",
       "malformed JSON at line 1, column 34: number 1e400 is out of range"},
      {"nested far too deep",
       "{\"version\":1,\"strings\":{\"name\":" + std::string(100000, '[') +
           std::string(100000, ']') + "}}",
       "malformed JSON at line 1, column " + std::to_string(30 + kJsonMaxDepth) +
           ": arrays and objects nest deeper than " + std::to_string(kJsonMaxDepth) + " levels"},
      {"a key twice", "{\"version\":1,\"ints\":{\"coins\":5,\"coins\":6}}",
       "malformed JSON at line 1, column 38: duplicate key \"coins\""},
      {"a long wrong value", "{\"version\":1,\"strings\":{\"name\":[\"" + std::string(5000, 'x') +
           "\"]}}",
       "\"strings\".\"name\" must be a string, found [\"" + std::string(kJsonExcerptBytes - 2, 'x') +
           "..."},
      {"top level is a list", "[1,2]", "the top level is not an object"},
      {"version missing", R"({"ints":{"coins":5}})", "\"version\" is missing"},
      {"version from elsewhere", R"({"version":"1","ints":{"coins":5}})",
       "\"version\" must be 1, found \"1\""},
      {"unknown field", R"({"version":1,"ints":{"coins":5},"floats":{}})",
       "unknown field \"floats\""},
      {"ints not an object", R"({"version":1,"ints":[5]})",
       "\"ints\" must be an object, found [5]"},
      {"int holds a string", R"({"version":1,"ints":{"coins":"five"}})",
       "\"ints\".\"coins\" must be a 32-bit integer, found \"five\""},
      {"int with a fraction", R"({"version":1,"ints":{"coins":1.5}})",
       "\"ints\".\"coins\" must be a 32-bit integer, found 1.5"},
      {"int too large", R"({"version":1,"ints":{"coins":2147483648}})",
       "\"ints\".\"coins\" must be a 32-bit integer, found 2147483648"},
      {"int too small", R"({"version":1,"ints":{"coins":-2147483649}})",
       "\"ints\".\"coins\" must be a 32-bit integer, found -2147483649"},
      {"string holds a number", R"({"version":1,"ints":{"coins":5},"strings":{"name":3}})",
       "\"strings\".\"name\" must be a string, found 3"},
      {"key of both kinds", R"({"version":1,"ints":{"coins":5},"strings":{"coins":"5"}})",
       "key \"coins\" is in both \"ints\" and \"strings\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Dir(c.name) / "prefs.json";
    const fs::path aside = WithSuffix(file, ".damaged-1");
    WriteFile(file, c.content);

    LogCapture log;
    PreferencesStore store = PreferencesStore::Open(file);
    // Comparing the whole list also requires that there is exactly one error: the first fault
    // found is reported and the rest of the file is not.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Preferences file " + Q(file) + " is damaged (" + c.damage +
                                       "); moved it to " + Q(aside) +
                                       " and starting with empty preferences"});
    // Values read before the fault was found are not kept either.
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFile(aside), c.content);

    // The store remains usable after the damage: its flush makes a new file at the old path and
    // leaves the set-aside copy byte for byte as it was.
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Flush().Ok());
    EXPECT_EQ(ReadFile(aside), c.content);
    EXPECT_EQ(PreferencesStore::Open(file).GetInt("coins"), 1);
  }
}

TEST_F(PreferencesStoreTest, SecondDamagedFileDoesNotReplaceTheFirstSetAside) {
  const fs::path file = dir_ / "prefs.json";
  const std::string first = "{\"version\":1,\"ints\":{\"coins\":";
  const std::string second = "[\"second\"]";

  WriteFile(file, first);
  (void)PreferencesStore::Open(file);
  // ".damaged-1" is taken by now, so this file must get the next number. The log is captured only
  // from here on, which keeps the first file's message out of the comparison.
  WriteFile(file, second);
  LogCapture log;
  (void)PreferencesStore::Open(file);

  EXPECT_EQ(ReadFile(WithSuffix(file, ".damaged-1")), first);
  EXPECT_EQ(ReadFile(WithSuffix(file, ".damaged-2")), second);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"Preferences file " + Q(file) +
                                     " is damaged (the top level is not an object); moved it to " +
                                     Q(WithSuffix(file, ".damaged-2")) +
                                     " and starting with empty preferences"});
}

TEST_F(PreferencesStoreTest, FailedFlushReportsAndKeepsValues) {
  struct Case {
    std::string name;
    std::string file;      // relative to the case's directory
    std::string obstacle;  // a path in the way, relative to the case's directory
    bool obstacleIsDirectory;
    std::string
        reason;  // after "Could not save preferences to '<file>': "; {dir} is the case's directory
  };
  const std::vector<Case> cases = {
      {"parent directory is a file", "saves/prefs.json", "saves", false,
       "cannot create directory '{dir}/saves' (Not a directory)"},
      {"temporary file name is taken by a directory", "prefs.json", "prefs.json.tmp", true,
       "cannot create '{dir}/prefs.json.tmp' (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = Dir(c.name);
    const fs::path file = dir / c.file;
    if (c.obstacleIsDirectory) {
      // The inner directory makes the obstacle non-empty, so neither unlink nor rmdir could clear
      // it out of the way.
      fs::create_directories(dir / c.obstacle / "inside");
    } else {
      WriteFile(dir / c.obstacle, "in the way");
    }

    // Open must take a path below a plain file as "no file yet". If it counted as unreadable,
    // Flush would refuse with the "could not be read when the game started" message instead of the
    // reason expected here.
    PreferencesStore store = PreferencesStore::Open(file);
    store.SetInt("coins", 9);
    store.SetString("name", "Bo");
    const Result<void> flushed = store.Flush();
    ASSERT_FALSE(flushed.Ok());
    std::string reason = c.reason;
    reason.replace(reason.find("{dir}"), 5, dir.string());
    EXPECT_EQ(flushed.Message(), "Could not save preferences to " + Q(file) + ": " + reason);
    EXPECT_EQ(store.GetInt("coins"), 9);
    EXPECT_EQ(store.GetString("name"), "Bo");

    // Once the way is clear, the same store saves what it held.
    fs::remove_all(dir / c.obstacle);
    ASSERT_TRUE(store.Flush().Ok());
    const PreferencesStore reopened = PreferencesStore::Open(file);
    EXPECT_EQ(reopened.GetInt("coins"), 9);
    EXPECT_EQ(reopened.GetString("name"), "Bo");
  }
}

// Unlike a damaged file, one that cannot be read at all is not moved aside. The store remembers
// this from Open, and Flush then refuses to write, giving the same reason again. The inner "keep"
// directory shows that the contents were left alone.
TEST_F(PreferencesStoreTest, UnreadableFileIsNeverReplaced) {
  // A directory where the file should be: nothing to parse, nothing to set aside.
  const fs::path file = dir_ / "prefs.json";
  fs::create_directories(file / "keep");

  LogCapture log;
  PreferencesStore store = PreferencesStore::Open(file);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"Preferences file " + Q(file) +
                                     " cannot be read (it is not a regular file); starting with "
                                     "empty preferences and leaving it as it is"});

  store.SetInt("coins", 1);
  const Result<void> flushed = store.Flush();
  ASSERT_FALSE(flushed.Ok());
  EXPECT_EQ(flushed.Message(), "Could not save preferences to " + Q(file) +
                                   ": it could not be read when the game started (it is not a "
                                   "regular file), so it is left as it is");
  EXPECT_TRUE(fs::is_directory(file / "keep"));
}

// Sets or clears environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may stop being valid
  // once the variable changes. The name is kept as a bare pointer, so it must outlive this object,
  // as a literal does.
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    Apply(name, value);
  }
  ~ScopedEnv() {
    // Goes backwards so that a variable set twice ends at its first value: with HOME at a, then
    // set to b and to c, the saved values are a and b, and restoring b before a leaves a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }

 private:
  // No value removes the variable, while an empty string sets it to empty. The path test needs
  // both, since an empty variable must be treated like a missing one. The change affects the whole
  // process.
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(PreferencesPathTest, ChoosesTheFirstLocationThatIsSet) {
  struct Case {
    std::string name;
    std::string explicitPath;
    std::optional<std::string> prefsEnv, xdgDataHome, home;
    std::string expected;
  };
  // The order is the explicit path, CUBETOWN_PREFS, XDG_DATA_HOME, HOME, then a bare file name
  // relative to the working directory. A variable that is empty, or a data home that is not
  // absolute, is passed over: "data" with home /home/ana gives the path under
  // /home/ana/.local/share.
  const std::vector<Case> cases = {
      {"option wins", "/opt/p.json", "/env/p.json", "/xdg", "/home/ana", "/opt/p.json"},
      {"environment variable", "", "/env/p.json", "/xdg", "/home/ana", "/env/p.json"},
      {"data home", "", std::nullopt, "/xdg", "/home/ana", "/xdg/cubetown/preferences.json"},
      {"empty variables are unset", "", "", "", "/home/ana",
       "/home/ana/.local/share/cubetown/preferences.json"},
      {"relative data home is ignored", "", std::nullopt, "data", "/home/ana",
       "/home/ana/.local/share/cubetown/preferences.json"},
      {"nothing set", "", std::nullopt, std::nullopt, std::nullopt, "preferences.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so each case puts the real environment back before the next one
    // starts.
    ScopedEnv env;
    env.Set("CUBETOWN_PREFS", c.prefsEnv);
    env.Set("XDG_DATA_HOME", c.xdgDataHome);
    env.Set("HOME", c.home);
    EXPECT_EQ(PreferencesPath(c.explicitPath), fs::path(c.expected));
  }
}

// Stand-ins for system calls that fail the way a full, broken or read-only disk does.
ssize_t WriteDiskFull(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}
// The file offset tells the calls apart, so no counter is needed. For 100 bytes the first call
// writes 50 and returns 50, which is a short write and not an error; the call for the rest finds
// the offset at 50 and fails. The text needs at least 2 bytes, or half of it is nothing and the
// offset stays 0.
ssize_t WriteHalfThenDiskFull(int fd, const void* data, std::size_t size) {
  // The first call writes part of the text, as a disk filling up mid-write does.
  if (::lseek(fd, 0, SEEK_CUR) == 0) return ::write(fd, data, size / 2);
  errno = ENOSPC;
  return -1;
}
int SyncFails(int) {
  errno = EIO;
  return -1;
}
// Really closes the descriptor, so that none is leaked, and sets errno afterwards because close
// may change it.
int CloseFails(int fd) {
  ::close(fd);
  errno = EIO;
  return -1;
}
// Touches neither file, so the finished temporary file is still there and Flush has to remove it
// itself.
int RenameOnReadOnlyDisk(const char*, const char*) {
  errno = EROFS;
  return -1;
}

TEST_F(PreferencesStoreTest, AFailingDiskIsReportedAndLeavesTheOldFileWhole) {
  struct Case {
    std::string name;
    FlushCalls calls;
    std::string message;  // after "Could not save preferences to '<file>': "
  };
  // Each case replaces one call and leaves the other members at their defaults. A failed sync or
  // close counts as a failed write, since the data may not have reached the disk, and must stop
  // the flush before the rename.
  const std::vector<Case> cases = {
      {"disk full", FlushCalls{.write = WriteDiskFull},
       "cannot write '{file}.tmp' (No space left on device)"},
      {"disk full half way", FlushCalls{.write = WriteHalfThenDiskFull},
       "cannot write '{file}.tmp' (No space left on device)"},
      {"sync fails", FlushCalls{.fsync = SyncFails}, "cannot write '{file}.tmp' (Input/output error)"},
      {"close fails", FlushCalls{.close = CloseFails},
       "cannot write '{file}.tmp' (Input/output error)"},
      {"rename fails", FlushCalls{.rename = RenameOnReadOnlyDisk},
       "cannot replace it (Read-only file system)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Dir(c.name) / "prefs.json";
    WriteFile(file, kSavedStore);

    PreferencesStore store = PreferencesStore::Open(file);
    store.SetInt("coins", 9);
    store.SetFlushCalls(c.calls);
    const Result<void> flushed = store.Flush();
    ASSERT_FALSE(flushed.Ok());
    std::string expected = c.message;
    // The rename message names no temporary file, so the marker is replaced only where it occurs.
    if (auto at = expected.find("{file}"); at != std::string::npos) {
      expected.replace(at, 6, file.string());
    }
    EXPECT_EQ(flushed.Message(), "Could not save preferences to " + Q(file) + ": " + expected);
    EXPECT_EQ(ReadFile(file), kSavedStore);
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));

    // The game goes on with its values, and saves them once the disk works again.
    EXPECT_EQ(store.GetInt("coins"), 9);
    // An empty FlushCalls brings the default calls back, so the same store can save the values it
    // kept through the failure.
    store.SetFlushCalls({});
    ASSERT_TRUE(store.Flush().Ok());
    EXPECT_EQ(PreferencesStore::Open(file).GetInt("coins"), 9);
  }
}

TEST_F(PreferencesStoreTest, KilledAtAnyPointOfAFlushLeavesTheOldOrTheNewFile) {
  const fs::path file = Dir("killed") / "prefs.json";
  // Each flush writes coins = n and a name as long as n, so that a mix of two is never whole.
  PreferencesStore first = PreferencesStore::Open(file);
  // Guarantees a whole file before the first kill. It has no name, which reads as "" and fits the
  // rule for n = 0, so a child killed before its first flush still passes.
  first.SetInt("coins", 0);
  ASSERT_TRUE(first.Flush().Ok());
  // The fixed seed gives the same series of delays in every run, though where in a flush the kill
  // lands still depends on scheduling.
  std::mt19937 random(21);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block: it flushes until it is killed, or ends with _exit(3) when
    // a flush fails. _exit skips destructors and exit handlers, so the child cannot remove the
    // parent's directory or report test results.
    if (child == 0) {
      PreferencesStore store = PreferencesStore::Open(file);
      // Continues from the saved number, so the count grows from round to round. The name's length
      // is n modulo 5000: n = 4999 gives 4999 characters and n = 5001 gives 1, so file sizes go
      // down as well as up.
      for (std::int32_t n = store.GetInt("coins") + 1;; ++n) {
        store.SetInt("coins", n);
        store.SetString("name", std::string(std::size_t(n % 5000), 'x'));
        if (!store.Flush().Ok()) ::_exit(3);
      }
    }
    // Waits from 2 ms to just under 32 ms, so that kills land at different points of the child's
    // start and flushes.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    // Also makes sure the child is gone before the file is read, so no flush can still be running.
    // The next check tells a kill from the child's own exit with status 3.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the flushing child stopped by itself: " << status;

    LogCapture log;
    PreferencesStore after = PreferencesStore::Open(file);
    EXPECT_TRUE(log.Lines().empty());
    // The fallback of -1 makes a lost file or key fail the next check; the usual 0 would pass for
    // the first save.
    const std::int32_t n = after.GetInt("coins", -1);
    ASSERT_GE(n, 0);
    EXPECT_EQ(after.GetString("name"), std::string(std::size_t(n % 5000), 'x'));
  }
}

TEST_F(PreferencesStoreTest, ASaveKeepsTheFilesPermissions) {
  // 0444 is the telling case: the file itself may not be written, yet the save works, because a
  // rename needs write permission on the directory and not on the file it replaces. The new file
  // must then be given the old one's mode.
  for (const fs::perms mode : {fs::perms(0444), fs::perms(0600), fs::perms(0640)}) {
    SCOPED_TRACE(std::to_string(int(mode)));
    const fs::path file = Dir("mode" + std::to_string(int(mode))) / "prefs.json";
    WriteFile(file, kSavedStore);
    // Set only after the content is written, since 0444 would normally stop WriteFile from opening
    // the file.
    fs::permissions(file, mode);
    PreferencesStore store = PreferencesStore::Open(file);
    store.SetInt("coins", 6);
    ASSERT_TRUE(store.Flush().Ok());
    EXPECT_EQ(fs::status(file).permissions(), mode);
    EXPECT_EQ(PreferencesStore::Open(file).GetInt("coins"), 6);
  }
}

TEST_F(PreferencesStoreTest, ASaveThroughALinkReplacesTheFileItLeadsTo) {
  struct Case {
    std::string name;
    std::string leadsTo;  // relative to the link's folder
    bool targetExists;
  };
  // Link targets are relative to the link's own folder. In the second case prefs.json leads to
  // second-link and on to real/prefs.json; in the third the target does not exist, so Open finds
  // no file and the flush creates it at the far end of the link.
  const std::vector<Case> cases = {
      {"relative link", "real/prefs.json", true},
      {"link to a link", "second-link", true},
      {"link to a file not made yet", "real/new.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = Dir(c.name);
    fs::create_directories(dir / "real");
    if (c.targetExists) WriteFile(dir / "real/prefs.json", kSavedStore);
    fs::create_symlink("real/prefs.json", dir / "second-link");
    fs::create_symlink(c.leadsTo, dir / "prefs.json");

    PreferencesStore store = PreferencesStore::Open(dir / "prefs.json");
    store.SetInt("coins", 8);
    ASSERT_TRUE(store.Flush().Ok());
    // symlink_status looks at the link itself, where status would follow it. Renaming the
    // temporary file onto the link's own path would have turned it into a regular file and left
    // the target with the old values.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs.json")));
    EXPECT_EQ(fs::read_symlink(dir / "prefs.json"), c.leadsTo);
    EXPECT_EQ(PreferencesStore::Open(dir / "prefs.json").GetInt("coins"), 8);
    EXPECT_EQ(PreferencesStore::Open(dir / c.leadsTo).GetInt("coins"), 8);
  }

  // A loop of links is refused with the reason it could not be read; nothing is written.
  const fs::path loop = Dir("loop");
  // A link may be made before its target exists, so the two can point at each other. Following
  // either one never reaches a file, and the system gives up with the "too many levels" error
  // expected below.
  fs::create_symlink("b.json", loop / "a.json");
  fs::create_symlink("a.json", loop / "b.json");
  PreferencesStore store = PreferencesStore::Open(loop / "a.json");
  store.SetInt("coins", 1);
  const Result<void> flushed = store.Flush();
  ASSERT_FALSE(flushed.Ok());
  EXPECT_EQ(flushed.Message(), "Could not save preferences to " + Q(loop / "a.json") +
                                   ": it could not be read when the game started (Too many "
                                   "levels of symbolic links), so it is left as it is");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(loop / "a.json")));
}

}  // namespace
}  // namespace ct
