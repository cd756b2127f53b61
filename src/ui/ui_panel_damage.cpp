#include "ui/ui_panel_damage.hpp"

#include <cmath>
#include <vector>

#include "data/util.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

void UITextDamage::Update() {
  const float dt = engine::Time::deltaTime();
  node()->localPosition().x += dt * kDriftSpeed * _xPower;
  _xPower *= 0.9f;
  // A drifting number slows down but never stops.
  if (_xPower > 0.f && _xPower < 0.1f) _xPower = 0.1f;
  if (_xPower < 0.f && _xPower > -0.1f) _xPower = -0.1f;
  _lifeTime -= dt;
  if (_lifeTime <= 0.f) engine::World::Destroy(node());
}

void UIPanelDamage::Awake() { _instance = this; }

void UIPanelDamage::LateUpdate() {
  // Children in creation order: newest last. Damage numbers drift apart by themselves.
  std::vector<engine::Node*> messages;
  for (engine::Node* child : node()->children()) {
    const auto* text = child->GetComponent<UITextDamage>();
    if (text != nullptr && text->_xPower == 0.f && text->_text != nullptr && child->activeSelf()) messages.push_back(child);
  }
  if (messages.size() < 2) return;
  // Half a line box of a text's size (the font's line is about 1.2 sizes high).
  const auto half = [](const engine::Node* i_node) {
    return 0.6f * static_cast<float>(i_node->GetComponent<UITextDamage>()->_text->fontSize);
  };
  const auto width = [](const engine::Node* i_node) {
    return i_node->GetComponent<UITextDamage>()->_text->preferredWidth();
  };
  // From the newest back, each older message that reaches into the ones above it moves up.
  for (std::size_t i = messages.size() - 1; i-- > 0;) {
    engine::Node* older = messages[i];
    for (std::size_t j = i + 1; j < messages.size(); ++j) {
      const engine::Node* newer = messages[j];
      const engine::Vec3 a = older->localPosition();
      const engine::Vec3 b = newer->localPosition();
      const float reachX = 0.5f * (width(older) + width(newer));
      const float reachY = half(older) + half(newer);
      if (std::abs(a.x - b.x) >= reachX || std::abs(a.y - b.y) >= reachY) continue;
      older->localPosition().y = b.y + reachY;
    }
  }
}

void UIPanelDamage::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

UITextDamage* UIPanelDamage::NewText(const std::string& i_font, const std::string& i_text, engine::Color i_color,
                                     int i_fontSize) {
  // A hidden panel shows nothing, and its texts would never run out (inactive nodes get no
  // Update): make none.
  if (node() == nullptr || !node()->activeInHierarchy()) return nullptr;
  engine::Node* item = uiw::Centred(node(), "TextDamage", {}, {600.f, 140.f});
  item->SetLocalScale({1.f, 1.f, 1.f});
  const float x = engine::Random::Range(-50.f, 50.f);
  const float y = engine::Random::Range(-100.f, -50.f);
  item->SetLocalPosition({x, y, 0.f});
  engine::ui::Text* text = uiw::AddText(item, i_fontSize, i_color, i_text);
  text->font = i_font;
  text->raycastTarget = false;
  auto* damage = item->AddComponent<UITextDamage>();
  damage->_text = text;
  return damage;
}

UITextDamage* UIPanelDamage::CreateText(const std::string& i_text, engine::Color i_color, int i_fontSize) {
  UITextDamage* text = NewText(_fontNormal, i_text, i_color, i_fontSize);
  if (text != nullptr) text->_xPower = 0.f;
  return text;
}

void UIPanelDamage::OnDamaged(Rock*, double i_damage, bool i_isCritical) {
  UITextDamage* text = NewText(_fontDamage, Util::GetMoneyString(i_damage),
                               i_isCritical ? kCriticalColor : kNormalColor,
                               i_isCritical ? kCriticalSize : kNormalSize);
  if (text == nullptr) return;
  float power = engine::Random::Range(0.4f, 0.7f);
  if (engine::Random::Range(0, 2) == 0) power = -power;
  text->_xPower = power;
}

}  // namespace rb
