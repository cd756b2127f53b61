#pragma once
// A sound's PCM data: interleaved float samples in [-1, 1], mono or stereo.
// Its length is known when it is made; the samples themselves may come later (they are
// rendered on demand, long ones on a worker thread), so a silent device can keep time
// without ever asking for them.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Fills exactly frames x channels samples; may stop early (the rest stays silent) when
  // i_cancel turns true.
  using Renderer = std::function<void(std::vector<float>& o_samples, const std::atomic<bool>& i_cancel)>;

  enum class Render { INLINE, BACKGROUND };

  AudioClip(std::string i_name, int i_sampleRate, int i_channels, std::size_t i_frames,
            Renderer i_renderer, Render i_mode = Render::INLINE);
  // A clip whose samples are already there (frames = size / channels).
  static std::shared_ptr<AudioClip> FromSamples(std::string i_name, int i_sampleRate, int i_channels,
                                                std::vector<float> i_samples);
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

  // Starts making the samples if nobody has: at once for inline clips, on a worker thread
  // for background ones. Safe to call from any thread, any number of times.
  void Prepare();
  bool IsReady() const { return _ready.load(std::memory_order_acquire); }
  // Prepare() and block until the samples are there.
  void Wait();
  // The samples, or null while they are not ready yet.
  const std::vector<float>* Samples() const { return IsReady() ? &_samples : nullptr; }

 private:
  void RenderNow();

  std::string _name;
  int _sampleRate;
  int _channels;
  std::size_t _frames;
  Renderer _renderer;
  Render _mode;

  std::vector<float> _samples;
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
