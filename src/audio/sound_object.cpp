#include "audio/sound_object.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "audio/sound_info.hpp"
#include "engine/audio_source.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

constexpr float kFadeStep = 0.05f;
// The live players' idle clocks: an entry per play (and per pause, which restarts the clock)
// in the order of their times, so the front is always the first that may be over; and the
// players past their idle time that still sound, asked each frame.
struct Clock {
  SoundObject* player;  // none once the player is gone
  float timePlay;
};

struct Players {
  std::vector<Clock> clocks;
  std::size_t head = 0;  // clocks before it are done
  std::vector<SoundObject*> overdue;
  engine::Behaviour* keeper = nullptr;
};

Players& Live() {
  static Players s_players;
  return s_players;
}

const bool s_reset = engine::StaticResets::Register([] {
  Players& players = Live();
  players.clocks.clear();
  players.head = 0;
  players.overdue.clear();
  players.keeper = nullptr;
});

void Wind(SoundObject* i_player, float i_timePlay) { Live().clocks.push_back({i_player, i_timePlay}); }

void Forget(SoundObject* i_player) {
  Players& players = Live();
  for (std::size_t i = players.head; i < players.clocks.size(); ++i) {
    if (players.clocks[i].player == i_player) players.clocks[i].player = nullptr;
  }
  std::erase(players.overdue, i_player);
}

std::string FloatText(float i_value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, i_value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

}  // namespace

// Runs the idle check of every player, in the order they started.
class SoundObjectKeeper : public engine::Behaviour {
 public:
  void Update() override {
    Players& players = Live();
    const float now = engine::Time::time();
    // The times only grow along the list: the first clock not over ends the look.
    while (players.head < players.clocks.size()) {
      const Clock clock = players.clocks[players.head];
      if (clock.player != nullptr && !(now - clock.timePlay > SoundObject::kIdleLifetime)) break;
      ++players.head;
      SoundObject* player = clock.player;
      // A later play or pause has a clock of its own further on.
      if (player == nullptr || !player->_isPlay || player->_timePlay != clock.timePlay) continue;
      if (std::find(players.overdue.begin(), players.overdue.end(), player) == players.overdue.end()) {
        players.overdue.push_back(player);
      }
    }
    if (players.head == players.clocks.size()) {
      players.clocks.clear();
      players.head = 0;
    } else if (players.head > 256 && players.head * 2 > players.clocks.size()) {
      players.clocks.erase(players.clocks.begin(), players.clocks.begin() + static_cast<std::ptrdiff_t>(players.head));
      players.head = 0;
    }
    // Released ones leave the pool at the end of the frame; the list is walked by index.
    for (std::size_t i = 0; i < players.overdue.size();) {
      SoundObject* player = players.overdue[i];
      const bool over = player->_isPlay && now - player->_timePlay > SoundObject::kIdleLifetime;
      if (!over || (player->isActiveAndEnabled() && player->ReleaseIfIdle(now))) {
        // Released, stopped, or played again (its new clock runs).
        players.overdue.erase(players.overdue.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      ++i;
    }
  }
  void OnDestroy() override {
    if (Live().keeper == this) Live().keeper = nullptr;
  }
};

void SoundObject::EnsureKeeper() {
  (void)s_reset;
  Players& players = Live();
  if (players.keeper != nullptr) return;
  engine::Node* holder = engine::World::Current().CreateNode("(audio) SoundObjects");
  engine::World::DontDestroyOnLoad(holder);
  players.keeper = holder->AddComponent<SoundObjectKeeper>();
}

void SoundObject::RegisterPrefab() {
  if (engine::Prefabs::Has(kPrefabPath)) return;
  engine::Prefabs::Register(kPrefabPath, [](engine::Node* i_parent) {
    engine::Node* node = engine::World::Current().CreateNode("SoundObject", i_parent);
    node->AddComponent<engine::AudioSource>();
    node->AddComponent<SoundObject>();
    return node;
  });
}

void SoundObject::Awake() { _source = node()->GetComponent<engine::AudioSource>(); }



bool SoundObject::IsPlaying() const { return _source != nullptr && _source->isPlaying(); }

float SoundObject::Volume() const { return _source != nullptr ? _source->volume() : 0.f; }

void SoundObject::SetVolume(float i_volume) {
  if (_source != nullptr) _source->SetVolume(i_volume);
}

void SoundObject::SetLoop(bool i_loop) {
  if (_source != nullptr) _source->SetLoop(i_loop);
}

void SoundObject::Play() {
  if (_source == nullptr) return;
  // A fade left over from this player's previous sound must not act on the new one.
  StopFades();
  if (!_source->clip() && _info) _source->SetClip(engine::AudioClips::Load(_info->_resPath));
  _source->Play();
  _isPlay = true;
  _timePlay = engine::Time::time();
  EnsureKeeper();
  Wind(this, _timePlay);
}

void SoundObject::Stop() {
  if (!_isPlay) return;
  if (_source != nullptr) _source->Stop();
  StopFades();
  _isPlay = false;
  _timePlay = engine::Time::time();
}

void SoundObject::StopFades() {
  if (_fadeOut) StopCoroutine(_fadeOut);
  if (_fadeIn) StopCoroutine(_fadeIn);
  _fadeOut = {};
  _fadeIn = {};
  _isFadeOut = false;
  _isFadeIn = false;
}

void SoundObject::FadeOut() {
  if (!IsPlaying() || _isFadeOut) return;
  // A fade-in still running would pull the volume back up and the old sound would never end.
  if (_fadeIn) StopCoroutine(_fadeIn);
  _fadeIn = {};
  _isFadeIn = false;
  _isFadeOut = true;
  _fadeOut = StartCoroutine(FadeOutRoutine());
  if (!_fadeOut) _isFadeOut = false;
}

engine::Routine SoundObject::FadeOutRoutine() {
  float volume = Volume();
  while (volume > 0.0005f) {
    volume *= 0.96f;
    SetVolume(volume);
    co_await engine::WaitForSeconds{kFadeStep};
    volume = Volume();
  }
  _fadeOut = {};
  _isFadeOut = false;
  Stop();
}

void SoundObject::FadeIn(float i_volume) {
  if (!IsPlaying() || _isFadeIn) return;
  // The source cannot go above 1; a higher target would never be reached.
  _targetVolume = engine::ClampVolume(i_volume);
  _isFadeIn = true;
  engine::Log("FadeIn : " + FloatText(i_volume));
  _fadeIn = StartCoroutine(FadeInRoutine());
  if (!_fadeIn) _isFadeIn = false;
}

engine::Routine SoundObject::FadeInRoutine() {
  float volume = Volume();
  while (_targetVolume - volume > 0.005f) {
    volume += (_targetVolume - volume) * 0.04f;
    SetVolume(volume);
    co_await engine::WaitForSeconds{kFadeStep};
    volume = Volume();
  }
  SetVolume(_targetVolume);
  _fadeIn = {};
  _isFadeIn = false;
}

bool SoundObject::ReleaseIfIdle(float i_now) {
  // The clock first: asking the device is the dearer test.
  if (!_isPlay || !(i_now - _timePlay > kIdleLifetime) || IsPlaying()) return false;
  _isPlay = false;
  if (_info) _info->Delete(this);
  engine::ObjectPool::Release(node());
  return true;
}

void SoundObject::OnApplicationPause(bool) {
  _timePlay = engine::Time::time();
  if (_isPlay) Wind(this, _timePlay);
}

void SoundObject::OnDestroy() {
  Forget(this);
  StopFades();
  if (_info) _info->Delete(this);
}

void SoundObject::OnDespawned() {
  Forget(this);
  StopFades();
  if (_info) _info->Delete(this);
  _info.reset();
  _isPlay = false;
  _targetVolume = 1.f;
  _timePlay = 0.f;
  CancelInvoke();
}

}  // namespace rb
