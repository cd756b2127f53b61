// The sound bank, checked on the files --write-sounds makes: every id gets a sound of sane
// length and level, each one different, and the music loops without a click. The bank is
// written once per test program at a low sample rate to keep the suite fast.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "audio/sound_bank.hpp"
#include "audio/sound_export.hpp"
#include "audio/sound_id.hpp"
#include "audio/sound_recipes.hpp"
#include "audio/wav_file.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "support/temp_dir.hpp"

namespace rb {
namespace {

// The fixture exports the whole bank into a temporary folder, reads the files back into the static
// map s_wavs, and its tests then inspect that map. An id whose file cannot be read is left out of
// the map, so loops over s_wavs pass it by and EverySoundIdHasAFile is the test that reports it.
// The later tests do without the fixture: some call SoundRecipes directly, some go through the
// SoundBank singleton, whose sample rate is shared between tests, and the rest try the exporter
// and the WAV functions on small inputs.
constexpr int kTestRate = 8000;

// The name prefix alone decides. Voices and narration count as effects here, so they must be mono,
// short and silent at both ends.
bool IsMusic(SOUND_ID i_id) { return ToString(i_id).starts_with("BGM_"); }

// Takes absolute values, so a negative swing counts as much as a positive one. An empty list gives
// 0.
float Peak(const std::vector<float>& i_samples) {
  float peak = 0.f;
  for (float s : i_samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// Every sound, written once for the whole program.
class WrittenBank : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::SetAssetDir(RB_ASSET_DIR);
    s_dir = std::make_unique<rbtest::TempDir>("sounds");
    std::ostringstream out, err;
    s_problems = WriteSoundFiles(s_dir->path(), kTestRate, out, err);
    s_errors = err.str();
    s_progress = out.str();
    for (SOUND_ID id : AllSoundIds()) {
      std::string error;
      // The error text is dropped here; a failed read shows up later as an id missing from s_wavs.
      if (auto wav = ReadWav(s_dir->path() / (std::string(ToString(id)) + ".wav"), error)) s_wavs[id] = *wav;
    }
  }
  // The statics would otherwise live until the program exits, so the samples and the folder object
  // are released with the suite.
  static void TearDownTestSuite() {
    s_wavs.clear();
    s_dir.reset();
  }

  static inline std::unique_ptr<rbtest::TempDir> s_dir;
  // Starts at -1 so that the check for 0 problems cannot pass unless the export really ran.
  static inline int s_problems = -1;
  static inline std::string s_errors, s_progress;
  static inline std::map<SOUND_ID, WavData> s_wavs;
};

TEST_F(WrittenBank, EverySoundIdHasAFile) {
  EXPECT_EQ(s_problems, 0) << s_errors;
  for (SOUND_ID id : AllSoundIds()) EXPECT_TRUE(s_wavs.contains(id)) << ToString(id);
  // The total is written out by hand, as it is in the sound id and sound manager tests. Adding a
  // sound means changing all three.
  EXPECT_NE(s_progress.find("[75/75]"), std::string::npos) << "a progress line per file";
}

TEST_F(WrittenBank, LengthsAreSane) {
  for (const auto& [id, wav] : s_wavs) {
    EXPECT_EQ(wav.sampleRate, kTestRate);
    if (IsMusic(id)) {
      EXPECT_EQ(wav.channels, 2) << ToString(id);
      EXPECT_GE(wav.Seconds(), 60.0) << ToString(id) << " repeats too soon";
      EXPECT_LE(wav.Seconds(), 180.0) << ToString(id);
    } else {
      EXPECT_EQ(wav.channels, 1) << ToString(id);
      EXPECT_GE(wav.Seconds(), 0.03) << ToString(id);
      EXPECT_LE(wav.Seconds(), 3.0) << ToString(id) << " is long for an effect";
    }
  }
}

TEST_F(WrittenBank, LevelsSitBetweenSilenceAndClipping) {
  for (const auto& [id, wav] : s_wavs) {
    float peak = Peak(wav.samples);
    EXPECT_LT(peak, 0.97f) << ToString(id) << " leaves no headroom";
    EXPECT_GT(peak, 0.3f) << ToString(id) << " is nearly silent";
    // Not just one spike: real content in the body of the sound.
    double energy = 0.0;
    for (float s : wav.samples) energy += static_cast<double>(s) * static_cast<double>(s);
    // A lone sample of 0.5 in one second of silence passes the peak check, but its rms is 0.5 /
    // sqrt(8000), about 0.006, and fails here.
    double rms = std::sqrt(energy / static_cast<double>(wav.samples.size()));
    EXPECT_GT(rms, 0.01) << ToString(id);
  }
}

TEST_F(WrittenBank, EffectsStartAndEndAtSilence) {
  for (const auto& [id, wav] : s_wavs) {
    if (IsMusic(id)) continue;
    // A first or last sample far from zero would be heard as a click, so both must stay within one
    // percent of full scale.
    EXPECT_LT(std::abs(wav.samples.front()), 0.01f) << ToString(id);
    EXPECT_LT(std::abs(wav.samples.back()), 0.01f) << ToString(id);
  }
}

TEST_F(WrittenBank, MusicLoopsWithoutAJump) {
  for (const auto& [id, wav] : s_wavs) {
    if (!IsMusic(id)) continue;
    const std::size_t frames = wav.Frames();
    for (int ch = 0; ch < 2; ++ch) {
      // Stereo samples are interleaved: frame 3 of channel 1 is at index 3 * 2 + 1 = 7.
      auto at = [&](std::size_t f) { return wav.samples[f * 2 + static_cast<std::size_t>(ch)]; };
      // The step from the last sample back to the first must look like any other step.
      std::vector<float> steps;
      // Taking one step in three keeps the list to sort small: 60 s at 8000 Hz gives 160000 steps
      // instead of 479999.
      for (std::size_t f = 0; f + 1 < frames; f += 3) steps.push_back(std::abs(at(f + 1) - at(f)));
      std::sort(steps.begin(), steps.end());
      // This is the 99th percentile, not the middle value. With 160000 steps it is entry 158400,
      // so the seam may be as large as a big step of the music but not larger than nearly all of
      // them.
      float typical = steps[steps.size() * 99 / 100];
      float seam = std::abs(at(0) - at(frames - 1));
      EXPECT_LE(seam, typical) << ToString(id) << " channel " << ch;
      EXPECT_LT(seam, 0.05f) << ToString(id) << ": the last sample must lead into the first";
      // And the music must not fade to silence at either end to hide the seam.
      double edge = 0.0;
      // Averages the last second of the channel, walking back from the final frame. The music must
      // be longer than that, or the unsigned index would wrap.
      for (std::size_t f = 0; f < static_cast<std::size_t>(kTestRate); ++f)
        edge += static_cast<double>(std::abs(at(frames - 1 - f)));
      EXPECT_GT(edge / kTestRate, 0.02) << ToString(id);
    }
  }
}

// A coarse picture of a sound: energy in a few bands over a few time slices.
std::vector<double> Fingerprint(const WavData& i_wav) {
  constexpr int kSlices = 8;
  // Cutoff frequencies in Hz. What gets measured is the part of the signal above each one, so the
  // four values overlap rather than split the spectrum.
  const float bands[] = {150.f, 400.f, 1000.f, 2500.f};
  std::vector<double> print;
  const std::size_t frames = i_wav.Frames();
  for (int slice = 0; slice < kSlices; ++slice) {
    // Multiplying before dividing makes the slices meet exactly and cover every frame: 10 frames
    // are cut at 0, 1, 2, 3, 5, 6, 7, 8 and 10.
    std::size_t from = frames * static_cast<std::size_t>(slice) / kSlices;
    std::size_t to = frames * static_cast<std::size_t>(slice + 1) / kSlices;
    for (float band : bands) {
      // Goertzel-free band energy: a one-pole band split is plenty for a fingerprint.
      float a = 1.f - std::exp(-2.f * 3.14159f * band / static_cast<float>(i_wav.sampleRate));
      // The filter starts from zero for each slice and band, so no value depends on the slice
      // before it.
      float low = 0.f;
      double energy = 0.0;
      for (std::size_t f = from; f < to; ++f) {
        // Reads the first channel only, which lets mono and stereo sounds be compared.
        float x = i_wav.samples[f * static_cast<std::size_t>(i_wav.channels)];
        low += a * (x - low);
        energy += static_cast<double>(x - low) * static_cast<double>(x - low);
      }
      // The divisor is at least 1, so an empty slice gives 0 instead of 0 / 0.
      print.push_back(std::sqrt(energy / static_cast<double>(std::max<std::size_t>(1, to - from))));
    }
  }
  double norm = 0.0;
  for (double v : print) norm += v * v;
  norm = std::sqrt(norm);
  // Scaling to length 1 takes loudness out: a copy at half volume gets the same print. A silent
  // sound keeps its zeros.
  for (double& v : print) v /= norm > 0.0 ? norm : 1.0;
  return print;
}

TEST_F(WrittenBank, NoTwoSoundsAreAlike) {
  std::vector<std::pair<SOUND_ID, std::vector<double>>> prints;
  for (const auto& [id, wav] : s_wavs) prints.emplace_back(id, Fingerprint(wav));
  for (std::size_t i = 0; i < prints.size(); ++i) {
    for (std::size_t j = i + 1; j < prints.size(); ++j) {
      const WavData& a = s_wavs[prints[i].first];
      const WavData& b = s_wavs[prints[j].first];
      if (a.samples.size() == b.samples.size()) {
        EXPECT_NE(a.samples, b.samples);
      }
      double dot = 0.0;
      // Both prints have length 1, so the dot product is the cosine between them: 1 means the same
      // shape.
      for (std::size_t k = 0; k < prints[i].second.size(); ++k) dot += prints[i].second[k] * prints[j].second[k];
      // A similar shape is accepted when the lengths differ by 0.02 s or more; only both together
      // count as alike.
      bool sameLength = std::abs(a.Seconds() - b.Seconds()) < 0.02;
      EXPECT_FALSE(sameLength && dot > 0.995)
          << ToString(prints[i].first) << " and " << ToString(prints[j].first) << " sound the same";
    }
  }
}

TEST(SoundBankTest, RecipesRenderTheSameSamplesEveryTime) {
  for (std::string_view name : {"Sound/Hit/GlassCritical", "Sound/Voice/Logo", "Sound/Crush/Stone"}) {
    const SoundRecipe* recipe = SoundRecipes::Find(name);
    ASSERT_NE(recipe, nullptr) << name;
    std::vector<float> a, b;
    SoundRecipes::Render(*recipe, kTestRate, a);
    SoundRecipes::Render(*recipe, kTestRate, b);
    EXPECT_EQ(a, b) << name;
    // Samples and frames are the same number only for one channel. The prewarm test, which covers
    // stereo too, multiplies by the channels.
    EXPECT_EQ(a.size(), SoundRecipes::FrameCount(*recipe, kTestRate));
  }
}

TEST(SoundBankTest, UnknownRecipeGivesNoClipAndOneErrorLine) {
  engine::LogCapture log;
  SoundBank& bank = SoundBank::Instance();
  EXPECT_EQ(bank.Load("Sound/Missing/Thing"), nullptr);
  // The second request must fail quietly: the bank has to remember the bad name for the error
  // count to stay at 1.
  EXPECT_EQ(bank.Load("Sound/Missing/Thing"), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_TRUE(log.Contains("Sound/Missing/Thing"));
}

TEST(SoundBankTest, ClipsAreMadeOnceAndNotRenderedUntilAsked) {
  SoundBank& bank = SoundBank::Instance();
  engine::AudioClipPtr clip = bank.Load("Sound/Music/Lobby");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(bank.Load("Sound/Music/Lobby"), clip);
  EXPECT_TRUE(clip->IsBackground());
  EXPECT_GE(clip->Length(), 60.f);
  engine::AudioClipPtr click = bank.Load("Sound/UI/BtnClick");
  EXPECT_FALSE(click->IsBackground());
  // Asks the bank for its rate instead of assuming one, because another test changes it on the
  // same singleton.
  EXPECT_EQ(click->Frames(), SoundRecipes::FrameCount(*SoundRecipes::Find("Sound/UI/BtnClick"), bank.SampleRate()));
}

TEST(SoundBankTest, PrewarmRendersTheWholeBankInTheBackground) {
  SoundBank& bank = SoundBank::Instance();
  // The rate comes before Prewarm because the expected frame counts below are worked out at
  // kTestRate.
  bank.SetSampleRate(kTestRate);
  bank.Prewarm();
  bank.Prewarm();  // a second call changes nothing
  bank.WaitAll();
  for (const SoundRecipe& r : SoundRecipes::All()) {
    engine::AudioClipPtr clip = bank.Load(r.name);
    ASSERT_TRUE(clip->IsReady()) << r.name;
    if (r.isMusic) {
      EXPECT_TRUE(clip->IsStreamed()) << r.name;
      EXPECT_NE(clip->OpenStream(), nullptr) << r.name;
      EXPECT_EQ(clip->Samples(), nullptr) << r.name << ": a song is never held whole";
    } else {
      ASSERT_NE(clip->Samples(), nullptr) << r.name;
      EXPECT_EQ(clip->Samples()->size(), SoundRecipes::FrameCount(r, kTestRate) * static_cast<std::size_t>(r.channels));
    }
  }
  // Puts the shared bank back to its default rate for the tests that follow, and shows that clips
  // rendered at the old rate are not handed out again.
  bank.SetSampleRate(SoundBank::kDefaultSampleRate);
  EXPECT_FALSE(bank.Load("Sound/UI/BtnClick")->IsReady()) << "a new rate makes new clips";
}

TEST(SoundExportTest, UnwritableFolderIsReportedNotCrashed) {
  engine::SetAssetDir(RB_ASSET_DIR);
  rbtest::TempDir dir("export");
  // A plain file used as a parent folder makes creation fail whatever rights the user has. The
  // temporary stream closes at the end of the statement, so the file exists before the export.
  std::ofstream(dir.path() / "file") << "x";
  std::ostringstream out, err;
  EXPECT_NE(WriteSoundFiles(dir.path() / "file" / "sub", kTestRate, out, err), 0);
  EXPECT_NE(err.str().find("cannot create"), std::string::npos) << err.str();
}

TEST(WavFileTest, RoundTripsWithinOneStep) {
  rbtest::TempDir dir("wav");
  // Four stereo frames. The last two values lie outside -1 to 1 and must come back as 1 and -1,
  // not wrapped round.
  WavData wav{22050, 2, {0.f, 0.5f, -0.5f, 1.f, -1.f, 0.25f, 1.5f, -3.f}};
  std::string error;
  ASSERT_TRUE(WriteWav(dir.path() / "a.wav", wav, error)) << error;
  auto back = ReadWav(dir.path() / "a.wav", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sampleRate, 22050);
  EXPECT_EQ(back->channels, 2);
  ASSERT_EQ(back->samples.size(), wav.samples.size());
  for (std::size_t i = 0; i < wav.samples.size(); ++i)
    EXPECT_NEAR(back->samples[i], std::clamp(wav.samples[i], -1.f, 1.f), 1.f / 32767.f) << i;
  // A finished write must not leave its partial file beside the result.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.wav.part"));
}

TEST(WavFileTest, RejectsWhatIsNotA16BitWav) {
  rbtest::TempDir dir("wav");
  struct Case {
    const char* name;
    // A std::string can hold zero bytes. The truncated case passes its length of 16, since reading
    // up to the first zero would keep only 5 bytes.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "hello, this is not audio"},
      {"truncated", std::string("RIFF\x10\0\0\0WAVEfmt ", 16)},
  };
  for (const Case& c : cases) {
    std::ofstream(dir.path() / c.name, std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_FALSE(ReadWav(dir.path() / c.name, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  EXPECT_FALSE(ReadWav(dir.path() / "absent.wav", error));
}

}  // namespace
}  // namespace rb
