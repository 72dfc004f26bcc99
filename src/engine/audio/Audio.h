#pragma once
// Sound: sources, one-shots, the audio system and its silent recording device.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/WavFile.h"

namespace ct {

class ComponentRegistry;

/// Makes the sound components known to scene files by name ("AudioSource").
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace ct
