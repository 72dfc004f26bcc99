// Finding objects by tag and by name: the first match in scene order (depth first, a parent
// before its children, earlier children before later ones), active objects only unless asked.

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

namespace ct::test {
namespace {

SceneObject& Add(Scene& s, const char* name, const char* tag, SceneObject* parent = nullptr) {
  SceneObject& o = s.CreateObject(name, parent);
  if (*tag) o.tag = tag;
  return o;
}

TEST(Lookups, FirstMatchInSceneOrder) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& a = Add(s, "A", "Parent");
  SceneObject& a1 = Add(s, "A1", "Parent", &a);
  Add(s, "A1a", "Deep", &a1);
  Add(s, "A1b", "", &a1);
  Add(s, "A2", "Deep", &a);
  SceneObject& a3 = Add(s, "A3", "", &a);
  Add(s, "A3a", "Leaf", &a3);
  a3.SetActive(false);
  SceneObject& b = Add(s, "B", "Deep");
  Add(s, "B1", "Leaf", &b);

  struct Case {
    const char* name;
    const char* tag;
    const char* expectedPath;  // empty: none
  };
  const Case cases[] = {
      {"a parent before its children", "Parent", "A"},
      {"a deep descendant before a later sibling and a later root", "Deep", "A/A1/A1a"},
      {"an inactive subtree is passed over", "Leaf", "B/B1"},
      {"no object with the tag", "Nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* found = s.FindWithTag(c.tag);
    EXPECT_EQ(found ? found->Path() : "", c.expectedPath);
  }

  EXPECT_EQ(s.FindObject("A3a"), nullptr) << "inactive, not asked for";
  SceneObject* inactive = s.FindObject("A3a", true);
  ASSERT_NE(inactive, nullptr);
  EXPECT_EQ(inactive->Path(), "A/A3/A3a");
}

}  // namespace
}  // namespace ct::test
