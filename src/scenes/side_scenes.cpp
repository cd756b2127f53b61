#include "scenes/side_scenes.hpp"

#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

void ClothScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

void ClothScene::Build(engine::World&) {
  engine::Node* canvas = uiw::NewCanvas("ClothCanvas", 0);
  uiw::AddImage(uiw::Fill(canvas, "Back"), "UI/ClothBack", {0.16f, 0.12f, 0.2f, 1.f});
  uiw::AddText(uiw::Child(canvas, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -60.f}, {0.f, 80.f}), 48,
               {1.f, 0.82f, 0.25f, 1.f}, engine::Localization::Get("MENU_CLOTH"));
  engine::ui::Text* crystal = uiw::AddText(
      uiw::Child(canvas, "TextCrystal", {1.f, 1.f}, {1.f, 1.f}, {-120.f, -60.f}, {200.f, 50.f}), 30, {0.55f, 0.85f, 1.f, 1.f});
  engine::Node* list = uiw::Child(canvas, "List", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-40.f, -360.f});
  engine::Node* back = uiw::Child(canvas, "BtnBack", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 100.f}, {260.f, 90.f});
  engine::ui::Button* button =
      uiw::AddButton(back, "UI/Button", {0.95f, 0.62f, 0.15f, 1.f}, engine::Localization::Get("TEXT_BACK"));
  auto* room = canvas->AddComponent<UIClothRoom>();
  room->_trList = list;
  room->_textCrystal = crystal;
  button->onClick.Add<&UIClothRoom::OnClickBack>(room);
}

void ReviveScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

void ReviveScene::Build(engine::World&) {
  engine::Node* canvas = uiw::NewCanvas("ReviveCanvas", 0);
  uiw::AddImage(uiw::Fill(canvas, "Back"), "UI/ReviveBack", {0.95f, 0.95f, 1.f, 1.f});
  uiw::AddText(uiw::Centred(canvas, "Text", {0.f, 0.f}, {680.f, 120.f}), 56, {0.3f, 0.2f, 0.5f, 1.f},
               engine::Localization::Get("TEXT_REVIVE"));
  canvas->AddComponent<UIRevive>();
}

}  // namespace rb
