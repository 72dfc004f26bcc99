#pragma once
// Subtitles for spoken lines: while a voice clip plays, its words are shown on screen, for
// players who have the sound off or cannot hear it.

#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElements.h"

namespace ct {

/// Shows the caption of the voice line playing now. `clips` and `lines` go in pairs: while a
/// one-shot of `clips[k]` plays, `label` reads `lines[k]` and `box` is shown; with two lines
/// playing at once, the one started last is shown; with none, `box` is hidden. Clips without a
/// line (and lines without a clip) are ignored, with a warning line at creation.
class VoiceCaptions final : public Component {
 public:
  /// Its field table.
  static void Describe(ComponentTypeBuilder<VoiceCaptions>& t);

  /// The label that shows the words.
  Handle<UiText> label;
  /// Shown while a line plays (the label's backing panel); none: only the text changes.
  Handle<SceneObject> box;
  /// The voice clips that have captions.
  std::vector<SoundClip> clips;
  /// The words of each clip, in the order of `clips`.
  std::vector<std::string> lines;

  /// Warns when the two lists differ in length.
  void OnCreate() override;
  /// Shows the caption of the newest line playing, or hides the box.
  void OnLateFrame() override;
};

}  // namespace ct
