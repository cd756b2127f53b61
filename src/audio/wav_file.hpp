#pragma once
// 16-bit PCM WAV files: written by --write-sounds, read back by the checks of the bank.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rb {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, in [-1, 1]

  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

// Writes to a temporary name first and renames, so a failed write never leaves half a file.
// On failure returns false with the reason in o_error.
bool WriteWav(const std::filesystem::path& i_path, const WavData& i_data, std::string& o_error);
// The same from samples that are 16-bit already (interleaved).
bool WriteWav16(const std::filesystem::path& i_path, int i_sampleRate, int i_channels,
                std::span<const std::int16_t> i_samples, std::string& o_error);
// None (with the reason in o_error) for a missing file or anything but 16-bit PCM.
std::optional<WavData> ReadWav(const std::filesystem::path& i_path, std::string& o_error);

}  // namespace rb
