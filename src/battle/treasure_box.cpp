/*
 * Flies one insect across the canvas and ends the flight by tap or escape. SetBugType picks side,
 * height and speed and clears _isDie, which lets Update move the insect and publish its position
 * to the gem-box manager. A tap or the far edge sets _isDie again, so a flight ends just once, and
 * a later SetBugType can reuse the same node.
 */
#include "battle/treasure_box.hpp"

#include <cmath>
#include <string>

#include "battle/battle_links.hpp"
#include "battle/game_manager.hpp"
#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"

namespace rb {

namespace {

// Without a camera set, a camera at (0, 5, -10) looking along +z with a 60-degree view.
engine::Vec3 DefaultScreenToWorld(engine::Vec3 i_screenPoint) {
  constexpr engine::Vec3 kEye{0.f, 5.f, -10.f};
  constexpr float kHalfFovTan = 0.57735f;  // tan(30 degrees)
  const float width = static_cast<float>(engine::Device::screenWidth());
  const float height = static_cast<float>(engine::Device::screenHeight());
  // Without a screen size the divisions below would be by zero.
  if (width <= 0.f || height <= 0.f) return kEye;
  const float nx = i_screenPoint.x / width * 2.f - 1.f;
  const float ny = i_screenPoint.y / height * 2.f - 1.f;
  const float halfHeight = i_screenPoint.z * kHalfFovTan;
  const float halfWidth = halfHeight * width / height;
  // The centre of the screen at depth 7 gives (0, 5, -3): no sideways or vertical offset, 7 in
  // front of the eye.
  return kEye + engine::Vec3{nx * halfWidth, ny * halfHeight, i_screenPoint.z};
}

}  // namespace

float UITreasureBox::SpeedOf(BUGTYPE i_bugType) {
  switch (i_bugType) {
    case BUGTYPE::MOSQUITO: return 80.f;
    case BUGTYPE::BUMBLEBEE: return 150.f;
    case BUGTYPE::LADYBUG: return 250.f;
    case BUGTYPE::GADFLY: return 60.f;
  }
  return 100.f;
}

void UITreasureBox::Start() {
  if (_btn != nullptr) _btn->onClick.Add<&UITreasureBox::OnClickTreasureBox>(this);
}

void UITreasureBox::OnDestroy() {
  if (_btn != nullptr) _btn->onClick.Remove<&UITreasureBox::OnClickTreasureBox>(this);
}

void UITreasureBox::SetBugType(BUGTYPE i_bugType) {
  engine::Log("UITreasureBox.SetBugType  : " + std::string(ToString(i_bugType)));
  // A tap shortly before may have left a hide pending, which would make the new flight vanish.
  CancelInvoke(&UITreasureBox::Deactive);
  if (!node()->activeSelf()) node()->SetActive(true);
  _type = i_bugType;
  _isDie = false;
  if (_btn != nullptr) _btn->interactable = true;
  if (_anim != nullptr) {
    _anim->SetInteger("type", static_cast<int>(i_bugType));
    _anim->SetTrigger("start");
  }
  _xSpeed = SpeedOf(i_bugType);
  engine::Node* picture = _rt != nullptr ? _rt : node();
  // Starts at 503 on either side, inside the escape limit of 540, so the flight does not end on
  // its first frame. A mosquito covers the 1043 units to the far limit in about 13 s, a ladybug in
  // about 4 s.
  float x = -kStartX;
  if (engine::Random::Range(0, 2) == 0) {
    picture->SetLocalScale({1.f, 1.f, 1.f});
  } else {
    x = kStartX;
    _xSpeed = -_xSpeed;
    picture->SetLocalScale({-1.f, 1.f, 1.f});
  }
  _yPos = engine::Random::Range(kMinY, kMaxY);
  // Uses the same wave as Update, so the height does not jump on the first frame.
  node()->rect().anchoredPosition = {x, _yPos + _amplitude * std::sin(x * _frequency)};
}

void UITreasureBox::Update() {
  if (_isDie) return;
  engine::Vec2& pos = node()->rect().anchoredPosition;
  pos.x += _xSpeed * engine::Time::deltaTime();
  // The wave depends on x, not on time: with the default frequency it repeats about every 63
  // units, so faster insects bob faster.
  pos.y = _yPos + _amplitude * std::sin(pos.x * _frequency);

  // Maps the centred 720 x 1280 canvas to pixels. On a screen 1080 wide, x = 180 gives 1.5 * 540 =
  // 810.
  _centerX = static_cast<float>(engine::Device::screenWidth()) / 720.f * (pos.x + 360.f);
  _centerY = static_cast<float>(engine::Device::screenHeight()) / 1280.f * (pos.y + 640.f);
  _screenPt = {_centerX, _centerY, kScreenDepth};
  const engine::Vec3 world = _cam ? _cam(_screenPt) : DefaultScreenToWorld(_screenPt);
  GemBoxManager* manager = GemBoxManager::Instance();
  if (manager != nullptr) {
    manager->_vGemBoxPos = world;
    manager->_vGemBoxScreenPt = _screenPt;
  }

  if (std::fabs(pos.x) >= kEscapeX) Escape();
}

void UITreasureBox::Escape() {
  _isDie = true;
  node()->SetActive(false);
  if (GemBoxManager* manager = GemBoxManager::Instance()) manager->OnGemBoxEscaped();
}

void UITreasureBox::OnClickTreasureBox() {
  if (_isDie) return;
  BattleLinks::PlaySound(SOUND_ID::SFX_BTNCLICK);
  _isDie = true;
  if (_btn != nullptr) _btn->interactable = false;
  if (_anim != nullptr) _anim->SetTrigger("die");
  engine::Log("UITreasureBox.OnClickTreasureBox");
  // The controller takes the tap if there is one; the manager is called directly only without it,
  // so the reward is not requested twice.
  if (GameManager* game = GameManager::Instance()) {
    game->ClickGemBox(_type, node());
  } else if (GemBoxManager* manager = GemBoxManager::Instance()) {
    manager->ClickGemBox(_type, node());
  }
  Invoke(&UITreasureBox::Deactive, kHideDelay);
}

void UITreasureBox::Deactive() {
  if (node()->activeSelf()) node()->SetActive(false);
}

engine::Vec2 UITreasureBox::CanvasPosition() const { return node()->rect().anchoredPosition; }

}  // namespace rb
