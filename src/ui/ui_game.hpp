#pragma once
// UIGame: the battle screen's controller. It hears the controller's events (hits, smashes,
// bosses, area moves, messages, insects) and the relic manager's drops, keeps the rock line,
// the hit-point bars, the area title and the rock counter up to date, shows the next-area
// and boss buttons, opens the menu panels, and asks before quitting on the back key.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "ui/ui_panel_alert.hpp"

namespace engine {
class Node;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

enum class BUGTYPE : int;
class GameManager;
class MissionInfo;
class Rock;
class UIAreaInfo;
class UIPanelDamage;
class UIPanelGameMenu;
class UITreasureBox;

// The interstitial of the menu openings. The scene wiring installs the two calls to the ads
// facade; until it does, no interstitial is ever loaded. show answers whether one is shown;
// its callback later gets the result's name.
struct MenuInterstitial {
  static inline std::function<bool()> isLoaded;
  static inline std::function<bool(std::function<void(const std::string& i_result)>)> show;
};

class UIGame : public engine::Behaviour {
 public:
  static constexpr int kPanelLeaderboard = 6;
  static constexpr int kPanelDungeon = 8;
  static constexpr int kPanelCloth = 9;
  static constexpr float kClothFade = 0.5f;

  static UIGame* Instance() { return _instance; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The quit question; the back key asks it when nothing is open in front of the screen.
  void AskQuit();

  // --- controller events ----------------------------------------------------------------
  void OnDamaged(Rock* i_rock, double i_damage, bool i_isCritical);
  void OnBreak(Rock* i_rock);
  void OnEventBossEncounter();
  void OnEventBossLand();
  void OnEventBossFail();
  void OnMessage(const std::string& i_msg, engine::Color i_color, int i_fontSize);
  void OnGemBoxActivated(BUGTYPE i_bugType);
  void OnGotoNextAera(MissionInfo* i_area);
  void OnItemDrop();

  // --- buttons --------------------------------------------------------------------------
  void OnClickAttack();
  void OnClickNextArea();
  void OnClickBossEncounter();
  void OnClickBossSurrender();
  void OnClickToolBar(int i_index);
  void OnClickItemDrop();
  void Refresh();

  // The boss message ended: countdown and surrender button.
  void OnStartBattle();
  void ActivateAreaPanel(bool i_isStart, bool i_isWin);
  void OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result);

  // --- scene references -----------------------------------------------------------------
  engine::ui::Slider* _sliderHP = nullptr;
  engine::Node* _rtDamagedHP = nullptr;
  engine::ui::Text* _textHP = nullptr;
  engine::ui::Text* _textRockName = nullptr;
  engine::ui::Text* _textRockCount = nullptr;
  engine::ui::Text* _textMissionName = nullptr;
  UIPanelDamage* _panelDamage = nullptr;
  std::vector<engine::Node*> _objPanel;
  engine::Node* _objBossMessage = nullptr;
  engine::Node* _objGemBoxButton = nullptr;
  engine::Node* _objCountPanel = nullptr;
  engine::Node* _objBossEncounterButton = nullptr;
  engine::Node* _objBossSurrenderButton = nullptr;
  engine::Node* _objNextAreaButton = nullptr;
  engine::Node* _objPanelDropItem = nullptr;
  engine::Behaviour* _skillBar = nullptr;
  UIAreaInfo* _areaPanel = nullptr;
  UIPanelGameMenu* _gameMenu = nullptr;

  // --- state ----------------------------------------------------------------------------
  double _curHP = 0.0;
  float _timeUpdate = 0.f;
  int _panelOpenCount = 0;
  int _curMsnId = -1;
  int _adViewCount = 5;

 private:
  // Nothing open in front of the battle screen: no menu panel, no alert.
  bool IsFrontmost() const;
  // Desktop keys: Space or Enter strikes, the digits open the menu entries in order.
  void HandleShortcutKeys();
  void Subscribe(GameManager* i_game);
  void Unsubscribe();
  void RefreshRockLine();
  void RefreshArea();
  void ShowGameMenu(bool i_open);
  void ShowInterstitial();
  void ActivateStartBanner();
  static void SetActive(engine::Node* i_node, bool i_active);

  GameManager* _game = nullptr;
  bool _listenRelics = false;
  static inline UIGame* _instance = nullptr;
};

}  // namespace rb
