/*
 * Turns samples into 16-bit PCM WAV bytes and back. Float input is converted to 16-bit first and
 * then takes the same path as ready PCM: the whole file is built in memory, written under a
 * temporary name and renamed into place. Reading loads the whole file, walks its chunks and
 * returns at the first data chunk, which must come after the format chunk.
 */
#include "audio/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/audio_clip.hpp"

namespace rb {

namespace {

// Lowest byte first, as RIFF wants, whatever the byte order of the machine: 0x01020304 goes out as
// 04 03 02 01.
void PutU32(std::vector<char>& o_out, std::uint32_t i_v) {
  for (int k = 0; k < 4; ++k) o_out.push_back(static_cast<char>((i_v >> (8 * k)) & 0xFF));
}
void PutU16(std::vector<char>& o_out, std::uint16_t i_v) {
  o_out.push_back(static_cast<char>(i_v & 0xFF));
  o_out.push_back(static_cast<char>(i_v >> 8));
}
void PutTag(std::vector<char>& o_out, const char* i_tag) { o_out.insert(o_out.end(), i_tag, i_tag + 4); }

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t GetU32(const unsigned char* i_p) {
  return static_cast<std::uint32_t>(i_p[0]) | static_cast<std::uint32_t>(i_p[1]) << 8 |
         static_cast<std::uint32_t>(i_p[2]) << 16 | static_cast<std::uint32_t>(i_p[3]) << 24;
}
std::uint16_t GetU16(const unsigned char* i_p) {
  return static_cast<std::uint16_t>(i_p[0] | i_p[1] << 8);
}

}  // namespace

bool WriteWav(const std::filesystem::path& i_path, const WavData& i_data, std::string& o_error) {
  // Counts whole frames only. With no channels the count is 0, and WriteWav16 then refuses the
  // format.
  const std::size_t count = i_data.Frames() * static_cast<std::size_t>(std::max(0, i_data.channels));
  std::vector<std::int16_t> pcm(count);
  for (std::size_t i = 0; i < count; ++i) pcm[i] = engine::ToPcm16(i_data.samples[i]);
  return WriteWav16(i_path, i_data.sampleRate, i_data.channels, pcm, o_error);
}

bool WriteWav16(const std::filesystem::path& i_path, int i_sampleRate, int i_channels,
                std::span<const std::int16_t> i_samples, std::string& o_error) {
  if (i_channels < 1 || i_channels > 2 || i_sampleRate <= 0) {
    o_error = "unsupported format";
    return false;
  }
  // Dividing first drops an incomplete last frame: 7 stereo samples give 7 / 2 * 2 = 6.
  const std::size_t count = i_samples.size() / static_cast<std::size_t>(i_channels) * static_cast<std::size_t>(i_channels);
  const auto dataBytes = static_cast<std::uint32_t>(count * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The size leaves out the tag and itself: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
  // data header make 36. Three stereo frames hold 12 data bytes, so 48 is stored and the file is
  // 56 bytes long.
  PutU32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, static_cast<std::uint16_t>(i_channels));
  PutU32(bytes, static_cast<std::uint32_t>(i_sampleRate));
  PutU32(bytes, static_cast<std::uint32_t>(i_sampleRate * i_channels * 2));
  PutU16(bytes, static_cast<std::uint16_t>(i_channels * 2));
  PutU16(bytes, 16);
  PutTag(bytes, "data");
  PutU32(bytes, dataBytes);
  for (std::size_t i = 0; i < count; ++i) PutU16(bytes, static_cast<std::uint16_t>(i_samples[i]));

  std::filesystem::path temp = i_path;
  temp += ".part";
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      o_error = "cannot open " + temp.string() + " for writing";
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      o_error = "write failed on " + temp.string();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, i_path, ec);
  if (ec) {
    // The message is taken before the cleanup, which reuses ec and overwrites it.
    o_error = "cannot rename to " + i_path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<WavData> ReadWav(const std::filesystem::path& i_path, std::string& o_error) {
  std::ifstream in(i_path, std::ios::binary);
  if (!in) {
    o_error = "cannot open " + i_path.string();
    return std::nullopt;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    o_error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  WavData data;
  int bits = 0, format = 0;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + pos;
    std::uint32_t size = GetU32(chunk + 4);
    std::size_t body = pos + 8;
    // The bytes really left in the file; the size a chunk claims may be larger.
    std::size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
      format = GetU16(chunk + 8);
      data.channels = GetU16(chunk + 10);
      data.sampleRate = static_cast<int>(GetU32(chunk + 12));
      bits = GetU16(chunk + 22);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat || format != 1 || bits != 16 || data.channels < 1) {
        o_error = "only 16-bit PCM is supported";
        return std::nullopt;
      }
      // A data chunk cut short yields the samples that are there, and an odd last byte is dropped:
      // 7 bytes give 3 samples.
      std::size_t n = std::min<std::size_t>(size, available) / 2;
      data.samples.resize(n);
      for (std::size_t i = 0; i < n; ++i)
        data.samples[i] = static_cast<float>(static_cast<std::int16_t>(GetU16(bytes.data() + body + 2 * i))) / 32767.f;
      return data;
    }
    // Chunks start on even offsets, so an odd size is followed by a pad byte: a body of 5 moves on
    // by 8 + 5 + 1 = 14.
    pos = body + size + (size & 1);
  }
  o_error = "no data chunk";
  return std::nullopt;
}

}  // namespace rb
