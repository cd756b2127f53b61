#pragma once
// A sound's PCM data: interleaved 16-bit samples, mono or stereo. Short clips hold all their
// samples; a long one (a song) is streamed: it holds only what it needs to make its samples
// a block at a time, and every voice that plays it reads its own stream.
// Its length is known when it is made; the samples themselves may come later (they are
// rendered on demand, long ones on a worker thread), so a silent device can keep time
// without ever asking for them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// A float sample in [-1, 1] as 16-bit PCM (as a 16-bit WAV stores it), and back.
inline std::int16_t ToPcm16(float i_sample) {
  return static_cast<std::int16_t>(std::lround(std::clamp(i_sample, -1.f, 1.f) * 32767.f));
}
inline float FromPcm16(std::int16_t i_sample) { return static_cast<float>(i_sample) * (1.f / 32767.f); }

class AudioClip {
 public:
  // Fills exactly frames x channels samples; may stop early (the rest stays silent) when
  // i_cancel turns true. The floats are kept as 16-bit samples at once.
  using Renderer = std::function<void(std::vector<float>& o_samples, const std::atomic<bool>& i_cancel)>;

  // One voice's reading of a streamed clip: the next samples from where it is; after the
  // last frame it goes on with the first.
  class Stream {
   public:
    virtual ~Stream() = default;
    virtual void Read(std::span<std::int16_t> o_samples) = 0;
  };
  using StreamOpener = std::function<std::unique_ptr<Stream>()>;
  // The slow part of a streamed clip, once (on the worker): returns what opens its streams,
  // or nothing when cancelled.
  using StreamMaker = std::function<StreamOpener(const std::atomic<bool>& i_cancel)>;

  enum class Render { INLINE, BACKGROUND };

  AudioClip(std::string i_name, int i_sampleRate, int i_channels, std::size_t i_frames,
            Renderer i_renderer, Render i_mode = Render::INLINE);
  // A clip whose samples are already there (frames = size / channels).
  static std::shared_ptr<AudioClip> FromSamples(std::string i_name, int i_sampleRate, int i_channels,
                                                std::vector<float> i_samples);
  // A streamed clip, made ready on a worker thread.
  static std::shared_ptr<AudioClip> Streamed(std::string i_name, int i_sampleRate, int i_channels,
                                             std::size_t i_frames, StreamMaker i_maker);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return _name; }
  int SampleRate() const { return _sampleRate; }
  int Channels() const { return _channels; }
  std::size_t Frames() const { return _frames; }
  // Seconds.
  float Length() const;
  bool IsBackground() const { return _mode == Render::BACKGROUND; }
  bool IsStreamed() const { return static_cast<bool>(_maker); }

  // Starts making the samples if nobody has: at once for inline clips, on a worker thread
  // for background ones. Safe to call from any thread, any number of times.
  void Prepare();
  bool IsReady() const { return _ready.load(std::memory_order_acquire); }
  // Prepare() and block until the samples are there.
  void Wait();
  // The samples, or null while they are not ready yet (and always for a streamed clip).
  const std::vector<std::int16_t>* Samples() const { return IsReady() && !IsStreamed() ? &_samples : nullptr; }
  // A new stream from the top, or null while the clip is not ready (or is not streamed).
  std::unique_ptr<Stream> OpenStream() const;

 private:
  void RenderNow();
  void MakeStreamNow();

  std::string _name;
  int _sampleRate;
  int _channels;
  std::size_t _frames;
  Renderer _renderer;
  StreamMaker _maker;
  Render _mode;

  std::vector<std::int16_t> _samples;
  StreamOpener _opener;
  std::atomic<bool> _ready{false};
  std::atomic<bool> _cancel{false};
  std::mutex _mutex;
  std::condition_variable _done;
  bool _started = false;
  std::thread _worker;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Where audio sources get their clips by resource path ("Sound/SFX/BtnClick"). The game's
// sound bank installs the provider; without one, or for a name it does not know, Load
// returns null.
class AudioClips {
 public:
  using Provider = std::function<AudioClipPtr(std::string_view i_path)>;
  static void SetProvider(Provider i_provider);
  static bool HasProvider();
  static AudioClipPtr Load(std::string_view i_path);
};

}  // namespace engine
