#include "scenes/title_scene.hpp"

#include "ads/ads_master.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "scenes/widget_clips.hpp"
#include "ui/ui_intro.hpp"
#include "ui/ui_title.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

using engine::Color;

void TitleScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

void TitleScene::Build(engine::World& i_world) {
  // The first scene starts the ad layer.
  i_world.CreateNode("AdsMasterLoader")->AddComponent<qor::ad::AdsMasterLoader>();
  engine::Node* canvas = uiw::NewCanvas("TitleCanvas", 0);
  uiw::AddImage(uiw::Fill(canvas, "Back"), "UI/TitleBack", {0.09f, 0.07f, 0.13f, 1.f});
  engine::Node* logo = uiw::Centred(canvas, "Logo", {0.f, 260.f}, {680.f, 160.f});
  uiw::AddText(logo, 96, {1.f, 0.78f, 0.25f, 1.f}, engine::Localization::Get("TEXT_TITLE"));
  WidgetClips::AddLogoMotion(logo);
  uiw::AddText(uiw::Centred(canvas, "Sub", {0.f, 150.f}, {680.f, 60.f}), 34, {0.9f, 0.9f, 0.95f, 1.f},
               engine::Localization::Get("TEXT_TITLE_SUB"));
  engine::Node* bar = uiw::Child(canvas, "Loading", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 220.f}, {520.f, 24.f});
  engine::ui::Slider* slider = uiw::AddBar(bar, {0.2f, 0.2f, 0.25f, 1.f}, {1.f, 0.7f, 0.2f, 1.f});
  engine::ui::Text* version = uiw::AddText(
      uiw::Child(canvas, "Version", {1.f, 0.f}, {1.f, 0.f}, {-150.f, 40.f}, {280.f, 40.f}), 22,
      {0.7f, 0.7f, 0.75f, 1.f});
  auto* title = canvas->AddComponent<UITitle>();
  title->_slider = slider;
  title->_textVersion = version;
  title->_delay = 1.5f;
}

void IntroScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

void IntroScene::Build(engine::World&) {
  engine::Node* canvas = uiw::NewCanvas("IntroCanvas", 0);
  uiw::AddImage(uiw::Fill(canvas, "Back"), "UI/IntroBack", {0.05f, 0.05f, 0.08f, 1.f});
  const char* lines[] = {"TEXT_INTRO_1", "TEXT_INTRO_2", "TEXT_INTRO_3"};
  for (int i = 0; i < 3; ++i) {
    engine::ui::Text* text =
        uiw::AddText(uiw::Centred(canvas, "Story" + std::to_string(i),
                                  {0.f, 160.f - 130.f * static_cast<float>(i)}, {640.f, 110.f}),
                     38, Color::white(), engine::Localization::Get(lines[i]));
    text->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  }
  engine::Node* skipNode =
      uiw::Child(canvas, "BtnSkip", {1.f, 0.f}, {1.f, 0.f}, {-120.f, 90.f}, {200.f, 80.f});
  engine::ui::Button* skip =
      uiw::AddButton(skipNode, "UI/Button", {0.35f, 0.35f, 0.42f, 1.f}, engine::Localization::Get("TEXT_SKIP"));
  auto* intro = canvas->AddComponent<UIIntro>();
  intro->_btnSkip = skip;
  intro->_delay = kIntroDelay;
}

}  // namespace rb
