/*
 * Resets the process-wide advert settings and overrides them from a JSON file. Loading makes two
 * passes over the same tables of names and field addresses: the first checks the whole document,
 * the second assigns. The advert manager takes its application identifier from these fields when
 * it is constructed, so a load has to come before that to affect it.
 */
#include "ads/AdSetting.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/FileRead.h"
#include "engine/core/JsonParse.h"

namespace ct {

// Rewrites the identifiers as well as the switch, because constructing an advert manager in test
// mode overwrites them and its first interstitial request empties the loading one.
void AdSetting::RestoreDefaults() {
  testMode = true;
  zorvAppID = AdDefaultIdentifiers::appID;
  zorvBannerID = AdDefaultIdentifiers::bannerID;
  zorvInterstitialID = AdDefaultIdentifiers::interstitialID;
  zorvLoadingInterstitialID = AdDefaultIdentifiers::loadingInterstitialID;
  zorvRewardedID = AdDefaultIdentifiers::rewardedID;
  zorvNativeID = AdDefaultIdentifiers::nativeID;
  quabGameID = AdDefaultIdentifiers::quabGameID;
  AdPlatform::runningInEditor = false;
}

Result<void> LoadAdSettings(const std::filesystem::path& file) {
  const std::string where = file.string();
  Result<std::string> text = ReadWholeFile(file);
  if (!text) return Error{fmt::format("{}: cannot be read ({})", where, text.Message())};
  Result<Json> parsed = ParseJson(text.Value(), where);
  if (!parsed) return parsed.GetError();
  const Json& doc = parsed.Value();
  if (!doc.is_object()) return Error{fmt::format("{}: expected a JSON object", where)};

  struct Text {
    const char* name;
    std::string* field;
  };
  // The fields are static, so a plain pointer reaches them; a new string setting needs just a row
  // here to be both checked and assigned.
  const Text texts[] = {
      {"zorvAppID", &AdSetting::zorvAppID},
      {"zorvBannerID", &AdSetting::zorvBannerID},
      {"zorvInterstitialID", &AdSetting::zorvInterstitialID},
      {"zorvLoadingInterstitialID", &AdSetting::zorvLoadingInterstitialID},
      {"zorvRewardedID", &AdSetting::zorvRewardedID},
      {"zorvNativeID", &AdSetting::zorvNativeID},
      {"quabGameID", &AdSetting::quabGameID},
  };
  struct Flag {
    const char* name;
    bool* field;
  };
  const Flag flags[] = {{"testMode", &AdSetting::testMode},
                        {"runningInEditor", &AdPlatform::runningInEditor}};

  // Check everything before changing anything.
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const Text& t : texts) {
      if (key != t.name) continue;
      known = true;
      if (!value.is_string()) return Error{fmt::format("{}: {}: expected a string", where, key)};
    }
    for (const Flag& f : flags) {
      if (key != f.name) continue;
      known = true;
      if (!value.is_boolean())
        return Error{fmt::format("{}: {}: expected true or false", where, key)};
    }
    // With {"testMode": false, "bannner": "x"} the second member ends the load here, and testMode
    // keeps its old value.
    if (!known) return Error{fmt::format("{}: {}: unknown setting", where, key)};
  }
  // Types were verified above, so these conversions cannot meet a wrong one.
  for (const Text& t : texts) {
    if (doc.contains(t.name)) *t.field = doc.at(t.name).get<std::string>();
  }
  for (const Flag& f : flags) {
    if (doc.contains(f.name)) *f.field = doc.at(f.name).get<bool>();
  }
  return Success();
}

}  // namespace ct
