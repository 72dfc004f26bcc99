#pragma once
// A simulated advert network with short times, so a load, an advert or a rewarded video plays
// out in a few simulated seconds.

#include "engine/platform/SimulatedAdNetwork.h"

namespace ct::test {

/// Loads in 0.1 s, interstitials of 0.5 s, videos of 1 s; the viewer acts after 0.3 s and the
/// advert closes 0.2 s later.
inline SimulatedAdSettings QuickAdNetwork() {
  SimulatedAdSettings s;
  s.loadDelaySeconds = 0.1;
  s.interstitialSeconds = 0.5;
  s.videoSeconds = 1.0;
  s.viewerActsAfterSeconds = 0.3;
  s.closeAfterSeconds = 0.2;
  return s;
}

}  // namespace ct::test
