/*
 * Renders the sounds of the table to WAV files, one per id, in three passes over a job list. The
 * first pairs each id with its table row and makes a clip at the asked rate, the second starts the
 * clips that render in the background, and the third waits for each clip in turn, writes it and
 * lets it go. A folder that cannot be made or a table that cannot be read ends the run with 1,
 * while a problem with a single sound is counted and the rest go on.
 */
#include "audio/sound_export.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

#include "audio/sound_bank.hpp"
#include "audio/sound_id.hpp"
#include "audio/sound_info.hpp"
#include "audio/wav_file.hpp"

namespace rb {

namespace {

// Both channels share one peak, and the length divides out the channels: 88200 stereo samples at
// 44100 Hz are 1.00 s. A peak of 0.5 reads about -6.0 dBFS; pure silence prints -999.0, since the
// logarithm of 0 has no finite value.
std::string Describe(int i_rate, int i_channels, std::span<const std::int16_t> i_samples) {
  float peak = 0.f;
  for (std::int16_t s : i_samples) peak = std::max(peak, std::abs(engine::FromPcm16(s)));
  const double seconds = static_cast<double>(i_samples.size()) / static_cast<double>(i_channels) / i_rate;
  char line[96];
  std::snprintf(line, sizeof line, "%6.2f s  %s  peak %5.1f dBFS", seconds, i_channels == 2 ? "stereo" : "mono  ",
                peak > 0.f ? 20.0 * static_cast<double>(std::log10(peak)) : -999.0);
  return line;
}

// A streamed clip read once through its whole length.
std::vector<std::int16_t> ReadWhole(const engine::AudioClip& i_clip) {
  // One slot per channel and frame, all zero at first, so a clip that opens no stream comes out as
  // silence of full length.
  std::vector<std::int16_t> samples(i_clip.Frames() * static_cast<std::size_t>(i_clip.Channels()));
  if (std::unique_ptr<engine::AudioClip::Stream> stream = i_clip.OpenStream()) stream->Read(samples);
  return samples;
}

}  // namespace

int WriteSoundFiles(const std::filesystem::path& i_dir, int i_sampleRate, std::ostream& i_out,
                    std::ostream& i_err) {
  std::error_code ec;
  std::filesystem::create_directories(i_dir, ec);
  if (ec || !std::filesystem::is_directory(i_dir)) {
    i_err << "cannot create the folder " << i_dir.string() << (ec ? ": " + ec.message() : "") << "\n";
    return 1;
  }
  std::map<int, std::shared_ptr<SoundInfo>> infos;
  if (!SoundInfo::ReadTable(infos)) {
    i_err << "cannot read the table " << SoundInfo::kTablePath << "\n";
    return 1;
  }

  // Every clip first, so the long music renders run on their worker threads meanwhile.
  struct Job {
    SOUND_ID id;
    engine::AudioClipPtr clip;
  };
  std::vector<Job> jobs;
  int problems = 0;
  for (SOUND_ID id : AllSoundIds()) {
    auto it = infos.find(static_cast<int>(id));
    if (it == infos.end()) {
      i_err << ToString(id) << ": no usable row in " << SoundInfo::kTablePath << "\n";
      ++problems;
      continue;
    }
    jobs.push_back({id, MakeRecipeClip(it->second->_resPath, i_sampleRate)});
  }
  for (Job& job : jobs)
    if (job.clip->IsBackground()) job.clip->Prepare();

  const auto start = std::chrono::steady_clock::now();
  std::size_t written = 0;
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    Job& job = jobs[k];
    job.clip->Wait();
    std::vector<std::int16_t> streamed;
    if (job.clip->IsStreamed()) streamed = ReadWhole(*job.clip);
    // A view without a copy: the samples stay in the local buffer or in the clip, so the clip may
    // be released only after the write and the progress line.
    std::span<const std::int16_t> samples = job.clip->IsStreamed() ? streamed : *job.clip->Samples();
    std::string name = std::string(ToString(job.id)) + ".wav";
    std::string error;
    if (!WriteWav16(i_dir / name, job.clip->SampleRate(), job.clip->Channels(), samples, error)) {
      i_err << name << ": " << error << "\n";
      ++problems;
    } else {
      ++written;
      i_out << "[" << (k + 1) << "/" << jobs.size() << "] " << name << "  " << Describe(job.clip->SampleRate(), job.clip->Channels(), samples) << "\n";
    }
    job.clip.reset();  // a minute of stereo music is worth freeing at once
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  i_out << written << " sounds at " << i_sampleRate
        << " Hz in " << i_dir.string() << " (" << static_cast<int>(seconds * 1000.0) << " ms)\n";
  return problems;
}

}  // namespace rb
