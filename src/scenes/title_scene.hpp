#pragma once
// The scenes before the battle: "Title" (logo and loading bar) and "Intro" (the story told
// by the fighter's coach, skippable, with beetles crawling by to squash).
namespace engine {
class World;
}

namespace rb {

class TitleScene {
 public:
  static constexpr const char* kName = "Title";
  static void Register();
  static void Build(engine::World& i_world);
};

class IntroScene {
 public:
  static constexpr const char* kName = "Intro";
  // Seconds the story shows before it ends by itself.
  static constexpr float kIntroDelay = 6.f;
  // The crawling beetle's template.
  static constexpr const char* kBeetle = "Prefabs/Bug/Beetle";
  static void Register();
  static void Build(engine::World& i_world);
};

}  // namespace rb
