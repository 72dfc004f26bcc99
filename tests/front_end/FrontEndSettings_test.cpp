// The front end's settings file: the shipped one, and files that must be refused whole.

#include "front_end/FrontEndSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/SystemShell.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// Loads settings files through FrontEndSettings::Load and checks the result. The shipped file must
// give web links and empty share texts; files written to a temporary path must fail with a message
// naming the file and the fault.
TEST(FrontEndSettings, ShippedSettingsHaveWebLinksAndEmptyShareTexts) {
  auto s = FrontEndSettings::Load(fs::path(CUBETOWN_SOURCE_DIR) / "assets/settings/front_end.json");
  ASSERT_TRUE(s.Ok()) << s.Message();
  EXPECT_TRUE(SystemShell::IsWebUrl(s->moreGamesUrl));
  EXPECT_TRUE(SystemShell::IsWebUrl(s->privacyPolicyUrl));
  EXPECT_EQ(s->shareSubject, "");
  EXPECT_EQ(s->shareMessage, "");
}

TEST(FrontEndSettings, BadFilesAreRefusedWithTheKeyNamed) {
  // The process id keeps test runs going on at the same time from sharing a file.
  const fs::path file = fs::temp_directory_path() / ("cubetown-front-end-" + std::to_string(::getpid()) + ".json");
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"unknown key", R"({"shareMessage": "hi", "shareTitle": "x"})", ": shareTitle: unknown setting"},
      {"not a string", R"({"moreGamesUrl": 3})", ": moreGamesUrl: expected a string"},
      {"not an object", R"(["https://example.org"])", ": expected a JSON object"},
      {"malformed", R"({"shareMessage": )", ": malformed JSON at line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary, so the text is flushed and closed before Load reads it. Opening
    // it also empties the file of the previous case's text.
    std::ofstream(file) << c.text;
    auto s = FrontEndSettings::Load(file);
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.Message().find(file.string() + c.message), std::string::npos) << s.Message();
  }
  // Removing the file also sets up the last check, which loads the same path.
  fs::remove(file);
  EXPECT_FALSE(FrontEndSettings::Load(file).Ok()) << "a missing file";
}

}  // namespace
}  // namespace ct
