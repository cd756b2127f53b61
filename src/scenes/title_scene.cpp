/*
 * Builds the title and intro screens out of nodes, widgets and components. Each Register hands the
 * scene manager a builder under the scene's name, and the intro's also registers the beetle prefab
 * that its crawlers ask for by key. Each Build makes the canvas first, then the widgets on it, and
 * adds the component that runs the screen last, when the widgets it is handed exist.
 */
#include "scenes/title_scene.hpp"

#include "ads/ads_master.hpp"
#include "battle/actor.hpp"
#include "battle/bug.hpp"
#include "battle/face_controller.hpp"
#include "engine/animator.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "scenes/widget_clips.hpp"
#include "ui/costume_change.hpp"
#include "ui/ui_figure.hpp"
#include "ui/ui_intro.hpp"
#include "ui/ui_panel_dialog.hpp"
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
  // Sort order 0 puts the canvas in the layer in front of the world, yet still under the start-up
  // failure screen at 10000.
  engine::Node* canvas = uiw::NewCanvas("TitleCanvas", 0);
  uiw::AddImage(uiw::Fill(canvas, "Back"), "UI/TitleBack", {0.09f, 0.07f, 0.13f, 1.f});
  engine::Node* logo = uiw::Centred(canvas, "Logo", {0.f, 260.f}, {680.f, 160.f});
  uiw::AddText(logo, 96, {1.f, 0.78f, 0.25f, 1.f}, engine::Localization::Get("TEXT_TITLE"));
  // Goes on the node that holds the text itself, since the motion scales and fades that node.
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
  // The factory captures nothing and asks for World::Current() at each call, so a beetle lands in
  // the world that is current when it is made, not when it was registered.
  engine::Prefabs::Register(kBeetle, [](engine::Node* i_parent) {
    engine::Node* bug = engine::World::Current().CreateNode("Beetle", i_parent);
    engine::World::Current().CreateNode(Bug::kPictureName, bug);
    // Its animator carries the squashed flag the look reads.
    auto* anim = bug->AddComponent<engine::Animator>();
    bug->AddComponent<Bug>()->_anim = anim;
    return bug;
  });
}

void IntroScene::Build(engine::World& i_world) {
  engine::Node* canvas = uiw::NewCanvas("IntroCanvas", 0);
  // Taps that no widget takes land on the beetles crawling by.
  engine::Node* bugs = i_world.CreateNode("Bugs");
  auto* crawlers = bugs->AddComponent<Main>();
  // This is a prefab key, not a node: it has to match the key given to Prefabs::Register, so
  // Register must have run before a beetle is made.
  crawlers->bugs = {kBeetle};
  // Made before the band, the dialog and the skip button, so that those lie over it and get their
  // taps first.
  engine::Node* tap = uiw::Fill(canvas, "TapArea");
  // Fully transparent, so CanvasDrawer skips it; it is here to give the button its area.
  uiw::AddImage(tap, {}, Color::clear());
  auto* tapButton = tap->AddComponent<engine::ui::Button>();
  tapButton->transition = engine::ui::SelectableTransition::NONE;
  // The pointer is read when the click fires, then turned from a canvas position into the view
  // point that TapAt takes.
  tapButton->onClick.Add(crawlers, [crawlers] {
    crawlers->TapAt(Bug::ViewPointOfCanvas(engine::Input::pointerPosition()));
  });

  // The story on a dark band over the sky; the two of them stand under it.
  engine::Node* band = uiw::Centred(canvas, "StoryBand", {0.f, 300.f}, {680.f, 440.f});
  // It takes the taps on it: a beetle under the band cannot be seen, so it is not squashed.
  uiw::AddImage(band, "UI/PanelDark", {0.05f, 0.05f, 0.08f, 0.9f});
  const char* lines[] = {"TEXT_INTRO_1", "TEXT_INTRO_2", "TEXT_INTRO_3"};
  // The lines sit at y 430, 300 and 170. Being 110 high and 130 apart they leave gaps of 20 and
  // cover 115 to 485, inside the band's 80 to 520. A fourth line would fall below the band.
  for (int i = 0; i < 3; ++i) {
    engine::ui::Text* text =
        uiw::AddText(uiw::Centred(canvas, "Story" + std::to_string(i),
                                  {0.f, 430.f - 130.f * static_cast<float>(i)}, {640.f, 110.f}),
                     38, Color::white(), engine::Localization::Get(lines[i]));
    text->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  }

  // The dialog: the fighter in her saved costume, and her coach telling the story.
  engine::Node* dialog = uiw::Child(canvas, "PanelDialog", {0.f, 0.f}, {1.f, 0.f}, {0.f, 400.f}, {0.f, 460.f});
  engine::Node* fighter = uiw::Centred(dialog, "Fighter", {-170.f, 0.f}, {300.f, 460.f});
  auto* costume = fighter->AddComponent<CostumeChange>();
  auto* figure = fighter->AddComponent<Figure>();
  figure->_costume = costume;
  // She is shown, not turned: no drag starts on this screen.
  figure->_dragLine = 1e6f;
  engine::Node* coach = uiw::Centred(dialog, "Actor", {170.f, 0.f}, {300.f, 460.f});
  auto* actor = coach->AddComponent<Actor>();
  actor->_face = coach->AddComponent<FaceController>();
  actor->_isTalking = true;
  auto* panel = dialog->AddComponent<UIPanelDialog>();
  // Build does not load the costume itself but leaves that to the panel through this callback. The
  // captured pointer belongs to a node under the panel's own, so the two must stay in one tree.
  panel->_costume = [costume] { costume->Load(); };

  engine::Node* skipNode =
      uiw::Child(canvas, "BtnSkip", {1.f, 0.f}, {1.f, 0.f}, {-120.f, 90.f}, {200.f, 80.f});
  engine::ui::Button* skip =
      uiw::AddButton(skipNode, "UI/Button", {0.35f, 0.35f, 0.42f, 1.f}, engine::Localization::Get("TEXT_SKIP"));
  auto* intro = canvas->AddComponent<UIIntro>();
  intro->_btnSkip = skip;
  intro->_delay = kIntroDelay;
}

}  // namespace rb
