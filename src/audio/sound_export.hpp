#pragma once
// Writes every sound of the table as a WAV file named after its id ("SFX_BTNCLICK.wav"):
// a way to hear the bank without playing, and what the checks of the bank read back.
#include <filesystem>
#include <iosfwd>

namespace rb {

// One progress line per file on i_out, problems on i_err. Returns the number of problems
// (an id without a table row, a file that could not be written); 0 when all went well.
int WriteSoundFiles(const std::filesystem::path& i_dir, int i_sampleRate, std::ostream& i_out,
                    std::ostream& i_err);

}  // namespace rb
