#include "battle/bug.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

// Drawing orders round half to even, as the engine's rounding does.
int RoundHalfToEven(float i_value) {
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const int rounded = static_cast<int>(std::nearbyint(i_value));
  std::fesetround(previous);
  return rounded;
}

}  // namespace

float Bug::ViewHalfWidth() {
  const float width = static_cast<float>(engine::Device::screenWidth());
  const float height = static_cast<float>(engine::Device::screenHeight());
  return height > 0.f ? kViewHalfHeight * width / height : kViewHalfHeight;
}

engine::Vec2 Bug::ViewPointOfCanvas(engine::Vec2 i_canvasPoint) {
  return {(i_canvasPoint.x - 360.f) / kCanvasUnitsPerUnit, (i_canvasPoint.y - 640.f) / kCanvasUnitsPerUnit};
}

bool Bug::Covers(engine::Vec2 i_viewPoint) const {
  // The body is about one unit long at scale 1; small insects get a finger's width anyway.
  const engine::Vec3 at = node()->position();
  const float reach = std::max(0.6f * _scale, kFingerRadius);
  const float dx = i_viewPoint.x - at.x;
  const float dy = i_viewPoint.y - at.y;
  return dx * dx + dy * dy <= reach * reach;
}

void Bug::Start() {
  _picture = node()->Find(kPictureName);
  _scale = engine::Random::Range(0.5f, 0.7f);
  _sortingOrder = RoundHalfToEven(_scale * 100.f);
  _speed = _scale * engine::Random::Range(minSpeed, maxSpeed);

  // Just outside an edge: half the insect's own width beyond it.
  const float edge = ViewHalfWidth() + _scale * 0.5f;
  const bool fromRight = engine::Random::Range(0, 2) == 0;
  _direction = fromRight ? -1.f : 1.f;
  const float height = engine::Random::Range(-kViewHalfHeight, kViewHalfHeight);
  node()->SetLocalPosition({fromRight ? edge : -edge, height, 0.f});
  // The picture faces right; an insect going left is mirrored.
  node()->SetLocalScale({_scale * _direction, _scale, 1.f});
}

void Bug::Update() {
  engine::Vec3 pos = node()->localPosition();
  pos.x += _direction * _speed * engine::Time::deltaTime();
  node()->SetLocalPosition(pos);
  if (_isDead) return;
  // Fully past the far edge.
  const float beyond = ViewHalfWidth() + _scale * 0.5f;
  if (_direction > 0.f ? pos.x > beyond : pos.x < -beyond) engine::World::Destroy(node());
}

void Bug::OnTap() {
  if (_isDead) return;
  _isDead = true;
  _speed *= 0.5f;
  const float angle = static_cast<float>(engine::Random::Range(0, 360));
  node()->SetLocalRotation(engine::Quat::AngleAxis(angle, engine::Vec3::forward()) * node()->localRotation());
  if (_anim != nullptr) _anim->SetBool(kDeadFlag, true);
  engine::World::Destroy(node(), kDeadLife);
}

bool Main::TapAt(engine::Vec2 i_viewPoint) {
  // The largest insect is drawn on top, so it takes the tap.
  Bug* hit = nullptr;
  for (engine::Node* child : node()->children()) {
    Bug* bug = child->GetComponent<Bug>();
    if (bug == nullptr || bug->IsDead() || !child->activeInHierarchy() || !bug->Covers(i_viewPoint)) continue;
    if (hit == nullptr || bug->SortingOrder() > hit->SortingOrder()) hit = bug;
  }
  if (hit == nullptr) return false;
  hit->OnTap();
  return true;
}

void Main::Start() {
  if (!bugs.empty()) StartCoroutine(Spawn());
}

engine::Routine Main::Spawn() {
  while (true) {
    const std::string& path = bugs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bugs.size())))];
    if (engine::Node* bug = engine::Prefabs::Instantiate(path, node())) bug->SetLocalPosition(engine::Vec3::zero());
    co_await engine::WaitForSeconds{engine::Random::Range(0.f, kMaxPause)};
  }
}

}  // namespace rb
