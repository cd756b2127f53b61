#pragma once
// The map screens. UIPanelMapMain shows every area as a pin at its table position along a
// path; UIPanelMapMain2 shows blocks of 100 areas in tabs, snaking row by row. On both,
// tapping an open area makes it the current area; the battle follows on its own.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "ui/ui_panel.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class MissionInfo;
class UIPanelMapMain;

// Called with each map pin and area button the maps create (the scene gives them their
// "selected" motion); their animator, when they have one, gets the flag "selected".
void SetMapButtonHook(std::function<void(engine::Node*)> i_hook);

// A smooth path through points (uniform Catmull-Rom, the ends doubled), i_steps points per
// segment.
std::vector<engine::Vec2> CatmullRomPath(const std::vector<engine::Vec2>& i_points, int i_steps);

// A path drawn as a chain of small dots under a node.
class UIPathLine : public engine::Behaviour {
 public:
  void SetPoints(const std::vector<engine::Vec2>& i_points);
  const std::vector<engine::Vec2>& Points() const { return _points; }

  engine::Color _color = engine::Color::white();
  float _dotSize = 8.f;

 private:
  std::vector<engine::Vec2> _points;
  std::vector<engine::Node*> _dots;
};

class UIPanelMap : public engine::Behaviour {
 public:
  static inline const engine::Color kLockedText{0.6f, 0.6f, 0.6f, 1.f};

  void SetInfo(const MissionInfo* i_info);
  void Refresh();
  void SetSelected(bool i_isSelected);
  void OnClickMap();

  UIPanelMapMain* _mapMain = nullptr;
  const MissionInfo* _info = nullptr;
  int _id = -1;
  engine::Node* _rt = nullptr;
  engine::Node* _rtName = nullptr;
  engine::ui::Button* _btn = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textLevel = nullptr;
  engine::ui::Text* _textID = nullptr;
  engine::ui::Image* _imagePin = nullptr;
  engine::ui::Image* _imageTextBack = nullptr;
  std::array<std::string, 3> _spr{"UI/MapPin", "UI/MapPinSelected", "UI/MapPinLocked"};
  bool _isSelected = false;
  // The animator flag "selected".
  bool _animSelected = false;

 private:
  void ApplyPicture();
};

class UIPanelMapMain : public engine::Behaviour, public IPanelCloseReceiver {
 public:
  // The whole map panel under i_parent (hidden by the caller).
  static engine::Node* Build(engine::Node* i_parent);

  void Start() override;
  void OnEnable() override;

  void InitPanel();
  void Refresh();
  void SetInfo(const MissionInfo* i_info);
  void OnClickMap(int i_id);
  void PanelClose() override;

  engine::Node* _trRoot = nullptr;
  UIPathLine* _lineActive = nullptr;
  UIPathLine* _lineDeactive = nullptr;
  std::vector<UIPanelMap*> _listMap;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textInfo = nullptr;
  engine::ui::Text* _textLevel = nullptr;
  engine::ui::Text* _textAreaName = nullptr;

 private:
  UIPanelMap* CreatePin(const MissionInfo& i_info, int i_index);
  bool _isInit = false;
};

class UIPanelArea : public engine::Behaviour {
 public:
  void Update() override;
  void SetAreaInfo(const MissionInfo* i_info);
  void OnClickArea();

  int _idMap = -1;
  const MissionInfo* _info = nullptr;
  engine::ui::Text* _textAreaName = nullptr;
  engine::ui::Image* _imageAreaIcon = nullptr;
  std::array<std::string, 3> _spr{"UI/AreaSelected", "UI/AreaOpen", "UI/AreaLocked"};
  engine::ui::Button* _btn = nullptr;
  bool _animSelected = false;
  bool _isActive = false;
  bool _isSelected = false;

 private:
  void ApplyPicture();
};

class UIPanelSubMap : public engine::Behaviour {
 public:
  static constexpr int kSlots = 100;

  void Start() override;
  void OnEnable() override;
  void InitPanel();
  void Enable();
  void InitPanelInfo();

  int _idStart = 0;
  engine::Node* _trContent = nullptr;
  UIPathLine* _lineActive = nullptr;
  UIPathLine* _lineDeactive = nullptr;
  std::vector<UIPanelArea*> _listMap;
  // Rows far enough apart that the scatter of +-30 never puts one button on another; the
  // block is scaled down to fit its panel (UIPanelMapMain2::Build).
  float _tx = 96.f;
  float _ty = 116.f;
  int _dx = 10;
  int _dy = 10;
  bool _isInit = false;
  // The last open slot of the last InitPanelInfo.
  int _activePoint = 0;
};

class UIPanelMapMain2 : public engine::Behaviour, public IPanelCloseReceiver {
 public:
  static engine::Node* Build(engine::Node* i_parent);

  void OnEnable() override;
  void OnClickTap(int i_index);
  void PanelClose() override;

  std::vector<engine::Node*> _trTapButton;
  engine::Node* _trTapCursor = nullptr;
  std::vector<engine::Node*> _objSubPanel;
  // The animator's last trigger ("close").
  std::string _anim;
  int _curTab = 0;
};

}  // namespace rb
