#pragma once
// FloorManager: the scenery of an area: the floor material, the backdrop picture behind the
// rock, and the sky (camera background) and fog colour, faded toward the backdrop's colour.
// It changes no game state; the front end draws what it holds.
#include <string>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace engine {
class Node;
}

namespace rb {

class MissionInfo;
class BackInfo;

// The backdrop picture's renderer: a sprite and its tint. Position and scale are its node's.
class BackdropRenderer : public engine::Behaviour {
 public:
  std::string _sprite;  // "Image/Back/back_meadow"
  engine::Color _color = engine::Color::white();
};

// The floor's renderer: a material, its main texture's tiling and the material colour.
class FloorRenderer : public engine::Behaviour {
 public:
  std::string _material;  // "Image/Floor/Material/Grass"
  engine::Vec2 _tiling{1.f, 1.f};
  engine::Color _color = engine::Color::white();
};

class FloorManager {
 public:
  static constexpr const char* kFloorPath = "Image/Floor/Material/";
  static constexpr const char* kBackPath = "Image/Back/";
  static constexpr float kFloorTiling = 14.f;
  static constexpr float kAreaColorRate = 0.04f;
  static constexpr float kFadeStepMin = 0.0001f;
  static constexpr float kBackFadeRate = 0.02f;
  static constexpr float kBackFadeEnd = 0.001f;

  // i_host runs the colour and picture fades (the controller). The renderers may be none.
  FloorManager(engine::Behaviour* i_host, BackdropRenderer* i_sprRenderer, FloorRenderer* i_meshRender);

  // The floor of the area; with a backdrop also its colour, picture and position.
  void ChangeMission(const MissionInfo* i_infoMission, const BackInfo* i_infoBack);
  void ChangeFloor(const std::string& i_strFloorMaterial);
  void ChangeBackSprite(const BackInfo* i_info);
  // Fades the sky and fog colour toward "#" + i_strColor by i_rate of the gap each frame.
  void ChangeBackColor(const std::string& i_strColor, float i_rate);
  // false: the picture is white with alpha 0; true: it fades in.
  void ActiveBackSprite(bool i_isActive);

  // The camera's background colour and the fog colour.
  engine::Color BackColor() const { return _backColor; }
  engine::Color FogColor() const { return _fogColor; }
  bool IsColorFading() const;
  bool IsBackFading() const;

  BackdropRenderer* _sprRedner = nullptr;
  FloorRenderer* _meshRender = nullptr;

 private:
  engine::Routine ColorFade(engine::Color i_target, float i_rate);
  engine::Routine BackFadeIn();
  void ApplyColor(engine::Color i_color);

  engine::Behaviour* _host = nullptr;
  engine::Color _backColor = engine::Color::black();
  engine::Color _fogColor = engine::Color::black();
  engine::RoutineHandle _colorFade{};
  engine::RoutineHandle _backFade{};
};

}  // namespace rb
