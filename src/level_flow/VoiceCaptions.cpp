/*
 * Matches the one-shot clips now playing against a list of captioned clips, by path, once per late
 * frame. The winning line goes to the label and the box follows whether there was one. No state is
 * kept between frames.
 */
#include "level_flow/VoiceCaptions.h"

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace ct {

void VoiceCaptions::Describe(ComponentTypeBuilder<VoiceCaptions>& t) {
  t.Name("VoiceCaptions");
  t.Field("label", &VoiceCaptions::label);
  t.Field("box", &VoiceCaptions::box);
  t.Field("clips", &VoiceCaptions::clips);
  t.Field("lines", &VoiceCaptions::lines);
}

void VoiceCaptions::OnCreate() {
  if (clips.size() != lines.size()) {
    Log::Warning(fmt::format("VoiceCaptions has {} clips and {} lines; only the first {} pairs have captions",
                             clips.size(), lines.size(), std::min(clips.size(), lines.size())),
                 ContextPath());
  }
}

void VoiceCaptions::OnLateFrame() {
  const std::string* caption = nullptr;
  if (AudioSystem* audio = AudioSystem::Of(GetEngine())) {
    const std::size_t pairs = std::min(clips.size(), lines.size());
    for (const std::string& playing : audio->PlayingOneShotClips()) {
      for (std::size_t k = 0; k < pairs; ++k) {
        // The search goes on after a match, so a later playing clip replaces an earlier one's
        // caption.
        if (clips[k].path == playing) caption = &lines[k];
      }
    }
  }
  // With no caption the label keeps its old words; hiding the box takes them off screen.
  if (caption) {
    if (UiText* text = label.Get()) text->text = *caption;
  }
  if (SceneObject* panel = box.Get()) {
    // SetActive is called only when the state has to change, not every frame.
    if (panel->ActiveSelf() != (caption != nullptr)) panel->SetActive(caption != nullptr);
  }
}

}  // namespace ct
