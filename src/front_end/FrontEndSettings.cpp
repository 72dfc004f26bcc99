/*
 * Turns a JSON file into the front end's settings and finds those settings again through the
 * engine. Load reads, parses and checks in that order, and the first failure is returned as an
 * error.
 */
#include "front_end/FrontEndSettings.h"

#include <fmt/format.h>

#include "engine/assets/JsonFile.h"
#include "engine/core/JsonParse.h"
#include "engine/scene/Engine.h"

namespace ct {

FrontEndSettings* FrontEndSettings::Of(const Engine& engine) { return engine.GetSystem<FrontEndSettings>(); }

Result<FrontEndSettings> FrontEndSettings::Load(const std::filesystem::path& file) {
  const std::string where = file.string();
  auto text = ReadTextFile(file, where);
  if (!text) return text.GetError();
  auto doc = ParseJson(*text, where);
  if (!doc) return doc.GetError();
  if (!doc->is_object()) return Error{fmt::format("{}: expected a JSON object", where)};

  FrontEndSettings settings;
  // Maps each accepted key to the member it fills; a new setting needs a row here or its key is
  // refused as unknown.
  const std::pair<const char*, std::string*> fields[] = {
      {"moreGamesUrl", &settings.moreGamesUrl},
      {"privacyPolicyUrl", &settings.privacyPolicyUrl},
      {"shareSubject", &settings.shareSubject},
      {"shareMessage", &settings.shareMessage},
  };
  for (const auto& [key, value] : doc->items()) {
    std::string* into = nullptr;
    // A key without a match leaves the pointer null, which the check below reports.
    for (const auto& [name, field] : fields) {
      if (key == name) into = field;
    }
    if (!into) return Error{fmt::format("{}: {}: unknown setting", where, key)};
    if (!value.is_string()) return Error{fmt::format("{}: {}: expected a string", where, key)};
    *into = value.get<std::string>();
  }
  return settings;
}

}  // namespace ct
