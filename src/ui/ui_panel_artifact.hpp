#pragma once
// The artifact screen: UIPanelArtifactMain lists the artifacts that can be bought now (or,
// with _checkAll, every one not bought yet) and counts those bought; UIPanelArtifact is one
// row with its effect, price and buy button.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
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

class ArtifactInfo;
class UIPanelArtifactMain;

class UIPanelArtifact : public engine::Behaviour {
 public:
  // The row of a default layout under i_parent (608 x 134 slot).
  static UIPanelArtifact* Create(engine::Node* i_parent);
  // "Archer DPS +25%": the effect on the target mercenary (or skill).
  static std::string EffectText(const ArtifactInfo& i_info);

  void SetInfo(ArtifactInfo* i_info);
  void Refresh();
  void OnClickBuy();

  ArtifactInfo* _info = nullptr;
  UIPanelArtifactMain* _artifactMain = nullptr;
  engine::Node* _rtRoot = nullptr;
  engine::Node* _objRoot = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textInfo = nullptr;
  engine::ui::Text* _textPrice = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Button* _btnBuy = nullptr;
  engine::ui::Image* _imageBuy = nullptr;
  engine::ui::Text* _textBuy = nullptr;
};

class UIPanelArtifactMain : public UIPanel {
 public:
  static constexpr float kRowHeight = 134.f;
  static constexpr float kRowX = 308.f;
  static constexpr float kContentWidth = 608.f;
  // Rows between 800 below and 200 above the scroll position stay shown.
  static constexpr float kShowBelow = 800.f;
  static constexpr float kShowAbove = 200.f;
  static constexpr float kScrollOffset = 200.f;

  // The screen as a page under i_parent (the body of a tabbed panel).
  static engine::Node* BuildPage(engine::Node* i_parent);

  void OnEnable() override;
  void Update() override;

  void InitPanel();
  void PanelClose() override;
  void CullRows(float i_scroll);

  static float RowY(int i_index) { return -kRowHeight * static_cast<float>(i_index) - kRowHeight * 0.5f; }
  // Listed: not bought, and either every one is listed or it is enabled and unlocked.
  bool IsListed(const ArtifactInfo& i_info) const;

  std::function<UIPanelArtifact*(engine::Node* i_parent)> _prefArtifactPanel = &UIPanelArtifact::Create;
  engine::Node* _trRoot = nullptr;
  // The animator's last trigger ("close").
  std::string _anim;
  std::vector<UIPanelArtifact*> _listArtifactPanel;
  engine::ui::Text* _textArtifacts = nullptr;
  bool _checkAll = false;
  float _spos = -1e9f;
};

}  // namespace rb
