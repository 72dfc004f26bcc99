/*
 * Sets one timed call at start, which asks for an advert and then loads the menu.
 */
#include "front_end/StartAd.h"

#include "ads/AdsManager.h"
#include "engine/scene/Engine.h"

namespace ct {

namespace {
constexpr float kDelaySeconds = 0.2f;
}  // namespace

void StartAd::Describe(ComponentTypeBuilder<StartAd>& t) {
  t.Name("StartAd");
  // Invoke looks the method up by this string.
  t.Operation("Ad", &StartAd::Ad);
}

void StartAd::OnStart() { Invoke("Ad", kDelaySeconds); }

void StartAd::Ad() {
  AdsManager::defaultManager().ShowPreLevelAd();
  GetEngine().LoadScene("MainMenu");
}

}  // namespace ct
