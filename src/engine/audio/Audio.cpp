#include "engine/audio/Audio.h"

#include "engine/scene/ComponentType.h"

namespace ct {

// Adds AudioSource to the registry it is given.
void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace ct
