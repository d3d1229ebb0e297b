#pragma once
#include <string_view>

#include "engine/Audio.h"

// The generated sound of the game: the audio player's effects and one music loop per world. An
// effect is synthesised when it is first heard and kept for the rest of the run; a world's track is
// composed in the background from the moment it is asked for, and kept while a scene holds it.
// Clips are named after what they are ("matchSoundFx", "music.world3").
namespace content::sound {

// The clip of the effect field of that name (see VynAudioPlayer::effects()); null for other names.
engine::ClipRef effect(std::string_view field);
// The music loop of world 0 … 14 (other numbers are held to that range).
engine::ClipRef music(int world);

// What the generated sound holds now: clips and their samples' bytes (a clip whose samples are
// still to be made or to come counts none).
struct KeptClips {
    size_t clips = 0, bytes = 0;
};
KeptClips effectsKept();
KeptClips musicKept();

}  // namespace content::sound
