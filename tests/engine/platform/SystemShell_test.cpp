// The system services: which links count as web addresses, and what a recording shell keeps.

#include "engine/platform/SystemShell.h"

#include <gtest/gtest.h>

namespace ct {
namespace {

// Runs a table of strings through the static IsWebUrl, then drives a shell in Recording mode
// through OpenUrl and SetClipboardText and asks it what it kept. The two tests meet in one rule: a
// link that is no web address must come back from OpenUrl as an error that quotes it.
TEST(SystemShell, OnlyHttpAndHttpsAddressesWithAHostAreWebLinks) {
  struct Case {
    const char* url;
    bool web;
  };
  // The scheme must match in full but in either letter case, a host must follow the slashes, and a
  // space or line break refuses the string.
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"http:example.org", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org", false},
      {"market://details?id=x", false},
      {"httpsx://example.org", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(SystemShell::IsWebUrl(c.url), c.web);
  }
}

TEST(SystemShell, RecordingShellKeepsWhatWasOpenedAndCopied) {
  SystemShell shell(SystemShellMode::Recording);
  EXPECT_TRUE(shell.OpenUrl("https://example.org").Ok());
  auto refused = shell.OpenUrl("file:///etc/passwd");
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Message(),
            "the link \"file:///etc/passwd\" is not an http or https address; it was not opened");
  // One entry after two calls: the refused link leaves no record.
  EXPECT_EQ(shell.OpenedUrls(), (std::vector<std::string>{"https://example.org"}));
  EXPECT_TRUE(shell.SetClipboardText("Play Cubetown").Ok());
  EXPECT_EQ(shell.ClipboardText(), "Play Cubetown");
}

}  // namespace
}  // namespace ct
