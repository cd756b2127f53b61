#pragma once
// UIPanelDamage: the floating numbers of the battle screen. A tap hit shows its damage
// (yellow and large when critical), drifting sideways; messages float without drift. Each
// text lives 2 s.
#include <string>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine::ui {
class Text;
}

namespace rb {

class Rock;

class UITextDamage : public engine::Behaviour {
 public:
  static constexpr float kLifeTime = 2.f;
  static constexpr float kDriftSpeed = 800.f;

  void Update() override;

  engine::ui::Text* _text = nullptr;
  float _lifeTime = kLifeTime;
  float _xPower = 0.f;
};

class UIPanelDamage : public engine::Behaviour {
 public:
  static constexpr int kCriticalSize = 100;
  static constexpr int kNormalSize = 70;
  static inline const engine::Color kCriticalColor{1.f, 0.92f, 0.016f, 1.f};
  static inline const engine::Color kNormalColor{1.f, 0.f, 0.f, 1.f};

  static UIPanelDamage* Instance() { return _instance; }

  void Awake() override;
  void OnDestroy() override;
  // Messages (the smash's gold and experience, rewards) that would cover one another are
  // stacked upwards, the newest where it was placed.
  void LateUpdate() override;

  // A floating message; none when the panel cannot make one.
  UITextDamage* CreateText(const std::string& i_text, engine::Color i_color, int i_fontSize);
  // The damage number of a tap hit.
  void OnDamaged(Rock* i_rock, double i_damage, bool i_isCritical);

  std::string _fontNormal = "Normal";
  std::string _fontDamage = "Damage";

 private:
  UITextDamage* NewText(const std::string& i_font, const std::string& i_text, engine::Color i_color,
                        int i_fontSize);
  static inline UIPanelDamage* _instance = nullptr;
};

}  // namespace rb
