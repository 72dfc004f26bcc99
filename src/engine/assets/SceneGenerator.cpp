/*
 * Makes the text of a scene from counters alone, so equal settings give equal text. Objects are
 * made in one run: a group root is appended to the list, and the items after it go into the
 * children of that last entry.
 */
#include "engine/assets/SceneGenerator.h"

#include <fmt/format.h>

#include "engine/assets/SceneWriter.h"

namespace ct {

namespace {

// Rebuilds the value at any depth and swaps only strings that are exactly "$group"; keys and
// longer strings such as "$group/x" stay.
nlohmann::ordered_json WithGroup(const Json& value, const std::string& groupPath) {
  if (value.is_string() && value.get_ref<const std::string&>() == "$group") return groupPath;
  if (value.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, v] : value.items()) out[key] = WithGroup(v, groupPath);
    return out;
  }
  if (value.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& v : value) out.push_back(WithGroup(v, groupPath));
    return out;
  }
  return nlohmann::ordered_json(value);
}

}  // namespace

std::string GenerateSceneText(const GeneratedSceneSettings& settings) {
  using OrderedJson = nlohmann::ordered_json;
  // Zero or less counts as 1, which avoids a division by zero and makes each object a root.
  const int groupSize = settings.groupSize > 0 ? settings.groupSize : 1;
  OrderedJson objects = OrderedJson::array();
  std::string groupPath;
  for (int i = 0; i < settings.objectCount; ++i) {
    const bool isGroup = i % groupSize == 0;
    OrderedJson o = OrderedJson::object();
    // Items are numbered through the whole scene: with groups of 20, object 40 is "Group2" and
    // object 41 is "Item41".
    std::string name = isGroup ? fmt::format("Group{}", i / groupSize) : fmt::format("Item{}", i);
    if (isGroup) groupPath = name;
    o["name"] = name;
    // Fills rows of 50, four rows high, then moves one step deeper: object 263 lands at (13, 1,
    // 1).
    o["position"] = OrderedJson::array({i % 50, (i / 50) % 4, i / 200});
    o["rotation"] = OrderedJson::array({0, (i * 7) % 360, 0});
    OrderedJson components = OrderedJson::array();
    for (const Json& entry : settings.components) components.push_back(WithGroup(entry, groupPath));
    if (!components.empty()) o["components"] = std::move(components);
    if (isGroup) {
      objects.push_back(std::move(o));
    } else {
      // Object 0 is a group root, so the list is not empty here and its last entry is the current
      // group.
      OrderedJson& group = objects.back();
      if (!group.contains("children")) group["children"] = OrderedJson::array();
      group["children"].push_back(std::move(o));
    }
  }
  OrderedJson doc = OrderedJson::object();
  doc["objects"] = std::move(objects);
  return FormatAssetJson(doc);
}

}  // namespace ct
