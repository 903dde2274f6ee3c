// The background music: the score in the data folder rendered into the mixer's tracks at start-up,
// and the dump's "music" section, what the mixer plays.
#pragma once

class StateDump;
namespace engine::audio {
class Mixer;
}

// Renders every track of data/music.txt into the mixer. A missing or broken score is a warning: the
// game plays on with what could be read, or in silence.
void LoadMusic(engine::audio::Mixer& mixer);
void RegisterMusicDump(StateDump& dump, const engine::audio::Mixer& mixer);
