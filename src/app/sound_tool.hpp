#pragma once
// Command-line ways to hear the sound bank without playing the game.
#include <string>

namespace rb {

// --sound-test: plays every sound id in turn, printing each name first. Headless, or
// without a sound device, it only prints the names. Returns 0.
int RunSoundTest(bool i_headless);

// --write-sounds DIR: writes every sound as DIR/<SOUND_ID name>.wav (44.1 kHz, 16-bit),
// printing a line per file. Returns 0 when every file was written, 1 otherwise.
int WriteSounds(const std::string& i_dir);

}  // namespace rb
