#pragma once
// Rendering a song. A song is a circle: what rings past the end (note tails, reverb) wraps
// round to the start, and the whole loop is scaled to one peak level. RenderSong makes the
// whole loop at once (the reference, for tools and checks); a SongStream plays the same
// samples a block at a time, so a playing song costs a few kilobytes instead of the whole
// loop: SongPlan::Make walks the song once to learn its levels, then any number of streams
// read from it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/music_composer.hpp"

namespace rb {

// Interleaved stereo, exactly frames x 2 samples already in o_samples; gives up early when
// i_cancel turns true.
void RenderSong(const Song& i_song, int i_rate, std::vector<float>& o_samples, const std::atomic<bool>& i_cancel);

namespace song_detail {
class NoteVoice;
class Reverb;
struct Cursor;
}  // namespace song_detail

// What a stream needs to know of a song before its first sample: where every note starts
// and the random state it starts from, the DC offset and the gain of the whole loop, and the
// reverb and the ringing notes at the loop point. Immutable once made; shared by streams.
class SongPlan {
 public:
  // Null when cancelled. Costs about one render of the song, in blocks.
  static std::shared_ptr<const SongPlan> Make(const Song& i_song, int i_rate, std::size_t i_frames,
                                              const std::atomic<bool>& i_cancel);
  ~SongPlan();

  std::size_t Frames() const { return _frames; }

 private:
  friend class SongStream;
  struct NoteStart {
    std::size_t frame;  // where the note begins in the loop
    std::size_t count;  // frames it sounds
    std::uint32_t rng;  // random state at its first sample
  };

  SongPlan();
  // A cursor at i_frame with the notes that sound there run up to it.
  void SeekCold(song_detail::Cursor& io_c, std::size_t i_frame) const;
  // The dry bus and the reverb send of the next i_n frames (not past the loop's end).
  void RenderDry(song_detail::Cursor& io_c, std::size_t i_n, float* o_left, float* o_right, float* o_send) const;

  Song _song;
  float _rate = 0.f;
  std::size_t _frames = 0;
  std::vector<NoteStart> _starts;     // by note
  std::vector<std::size_t> _byFrame;  // note indices by start frame
  float _meanL = 0.f, _meanR = 0.f, _gain = 0.f;
  std::unique_ptr<song_detail::Cursor> _top;  // the loop point: ringing notes and reverb
};

// Reads a song's loop from the top, over and over; the samples are those RenderSong makes.
class SongStream {
 public:
  explicit SongStream(std::shared_ptr<const SongPlan> i_plan);
  ~SongStream();
  SongStream(const SongStream&) = delete;
  SongStream& operator=(const SongStream&) = delete;

  // The next frames as interleaved stereo floats in [-1, 1] (o_samples.size() / 2 frames);
  // after the last frame of the loop it goes on with the first.
  void Read(std::span<float> o_samples);
  std::size_t Position() const;

 private:
  std::shared_ptr<const SongPlan> _plan;
  std::unique_ptr<song_detail::Cursor> _cursor;
  std::vector<float> _left, _right, _send, _wetL, _wetR;  // one block
};

}  // namespace rb
