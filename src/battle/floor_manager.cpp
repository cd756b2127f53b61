/*
 * Applies an area's look to the renderers and runs two fades as coroutines on the host.
 * ChangeMission sets the floor first, then the backdrop's colour, picture and position. Each fade
 * has its own handle, stopped before a new one starts; when no routine can run, the final value is
 * set at once.
 */
#include "battle/floor_manager.hpp"

#include <cmath>

#include "battle/mission_info.hpp"
#include "data/back_info.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"

namespace rb {

FloorManager::FloorManager(engine::Behaviour* i_host, BackdropRenderer* i_sprRenderer, FloorRenderer* i_meshRender)
    : _sprRedner(i_sprRenderer), _meshRender(i_meshRender), _host(i_host) {}

void FloorManager::ChangeMission(const MissionInfo* i_infoMission, const BackInfo* i_infoBack) {
  if (i_infoMission == nullptr) return;
  engine::Log("ChangeMission : " + std::to_string(i_infoMission->_id) + " " + i_infoMission->_name);
  ChangeFloor(i_infoMission->_floorMaterial);
  // The new floor stays even without a backdrop; colour and picture then remain those of the last
  // area.
  if (i_infoBack == nullptr) return;
  ChangeBackColor(i_infoBack->_backcolor, kAreaColorRate);
  ChangeBackSprite(i_infoBack);
  if (_sprRedner != nullptr) {
    engine::Node* picture = _sprRedner->node();
    // Keeping z preserves the picture's depth; the data moves it in x and y alone.
    picture->SetLocalPosition({i_infoBack->_tx, i_infoBack->_ty, picture->localPosition().z});
  }
}

void FloorManager::ChangeFloor(const std::string& i_strFloorMaterial) {
  if (_meshRender == nullptr) return;
  _meshRender->_material = kFloorPath + i_strFloorMaterial;
  _meshRender->_tiling = {kFloorTiling, kFloorTiling};
  _meshRender->_color = engine::Color{1.f, 1.f, 1.f, 0.5f};
}

void FloorManager::ChangeBackSprite(const BackInfo* i_info) {
  if (i_info == nullptr || _sprRedner == nullptr) return;
  _sprRedner->_sprite = kBackPath + i_info->_backSprite;
  _sprRedner->node()->SetLocalScale(i_info->SpriteScale());
}

void FloorManager::ChangeBackColor(const std::string& i_strColor, float i_rate) {
  engine::Log("GameManager.SetBackColor Start : " + i_strColor);
  // A text that does not parse returns before the stop below, so a fade already running goes on.
  const std::optional<engine::Color> target = engine::Color::FromHex("#" + i_strColor);
  if (!target) {
    engine::LogWarning("FloorManager.ChangeBackColor : \"" + i_strColor + "\" is not a colour; the sky stays");
    return;
  }
  // A newer fade replaces an older one, so two fades never pull against each other.
  if (_host != nullptr && _colorFade) _host->StopCoroutine(_colorFade);
  _colorFade = {};
  if (_host != nullptr) _colorFade = _host->StartCoroutine(ColorFade(*target, i_rate));
  if (!_colorFade) ApplyColor(*target);
}

void FloorManager::ActiveBackSprite(bool i_isActive) {
  if (_host != nullptr && _backFade) _host->StopCoroutine(_backFade);
  _backFade = {};
  if (!i_isActive) {
    if (_sprRedner != nullptr) _sprRedner->_color = engine::Color{1.f, 1.f, 1.f, 0.f};
    return;
  }
  if (_host != nullptr) _backFade = _host->StartCoroutine(BackFadeIn());
  if (!_backFade && _sprRedner != nullptr) _sprRedner->_color = engine::Color::white();
}

bool FloorManager::IsColorFading() const { return _host != nullptr && _colorFade && _host->IsRunning(_colorFade); }

bool FloorManager::IsBackFading() const { return _host != nullptr && _backFade && _host->IsRunning(_backFade); }

// Each step is a share of the remaining gap: at rate 0.04 a gap of 1 gives 0.04, then 0.0384. Such
// steps approach the target without landing on it, hence the lower limit on all three channels.
engine::Routine FloorManager::ColorFade(engine::Color i_target, float i_rate) {
  engine::Color current = _backColor;
  while (true) {
    co_await engine::WaitForEndOfFrame{};
    const engine::Color step = (i_target - current) * i_rate;
    if (std::fabs(step.r) < kFadeStepMin && std::fabs(step.g) < kFadeStepMin && std::fabs(step.b) < kFadeStepMin) {
      break;
    }
    current = current + step;
    ApplyColor(current);
  }
  co_await engine::WaitForEndOfFrame{};
  // Closes the rest in one jump; at rate 0.04 that is less than 0.0025 per channel.
  ApplyColor(i_target);
}

// Starts at alpha 0 whatever the present tint, then shows 0.02, 0.0396 and so on until the gap
// before a step is at most kBackFadeEnd.
engine::Routine FloorManager::BackFadeIn() {
  float alpha = 0.f;
  while (true) {
    const float gap = 1.f - alpha;
    alpha += gap * kBackFadeRate;
    if (_sprRedner != nullptr) _sprRedner->_color = engine::Color{1.f, 1.f, 1.f, alpha};
    if (gap <= kBackFadeEnd) co_return;
    co_await engine::NextFrame{};
  }
}

void FloorManager::ApplyColor(engine::Color i_color) {
  _backColor = i_color;
  _fogColor = i_color;
}

}  // namespace rb
