// The rule for asset paths written in data: relative, and never climbing out of assets/.

#include <gtest/gtest.h>

#include "engine/core/AssetPath.h"

namespace ct {
namespace {

// Runs CheckAssetPath over a table of paths, where an empty error means the path is accepted and
// other text must match the whole message. The messages quote the path as written, backslashes
// included.
TEST(AssetPath, AcceptsPathsThatStayInsideAndNamesWhyOthersLeave) {
  struct Case {
    const char* path;
    const char* error;  // empty: accepted
  };
  // What counts is the depth along the way, with both slashes as separators: templates/../sounds
  // goes 1, 0, 1 and stays inside, while sounds/../../outside.wav goes 1, 0, -1 and leaves.
  const Case cases[] = {
      {"", ""},
      {"sounds/gem.wav", ""},
      {"./textures/town/roof.png", ""},
      {"templates/../sounds/gem.wav", ""},
      {"sounds\\gem.wav", ""},
      {"..", "path \"..\" leaves assets/"},
      {"../outside.wav", "path \"../outside.wav\" leaves assets/"},
      {"sounds/../../outside.wav", "path \"sounds/../../outside.wav\" leaves assets/"},
      {"./../outside.wav", "path \"./../outside.wav\" leaves assets/"},
      {"sounds\\..\\..\\outside.wav", "path \"sounds\\..\\..\\outside.wav\" leaves assets/"},
      {"/etc/hosts", "path \"/etc/hosts\" must be relative to assets/"},
      {"\\share\\x.wav", "path \"\\share\\x.wav\" must be relative to assets/"},
      {"C:/game/x.wav", "path \"C:/game/x.wav\" must be relative to assets/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Result<void> r = CheckAssetPath(c.path);
    if (*c.error == '\0') {
      EXPECT_TRUE(r.Ok()) << r.Message();
    } else {
      ASSERT_FALSE(r.Ok());
      EXPECT_EQ(r.Message(), c.error);
    }
  }
}

}  // namespace
}  // namespace ct
