/*
 * Builds the battle scene in code: animation controllers, prefab factories and the node tree with
 * its components wired together. Register installs the factories and the scene builder; Build runs
 * when the scene is created, makes cameras, scenery, rocks, fighter and controller in that order,
 * and finally runs the steps other code has added. Components receive their references by direct
 * assignment, so each is created after the ones it points to. The animation controllers are built
 * once and shared, while the step list is the only shared state that changes later.
 */
#include "scenes/game_scene.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "battle/cam_manager.hpp"
#include "battle/char_look.hpp"
#include "battle/char_main.hpp"
#include "battle/char_root_pos.hpp"
#include "battle/effect_base.hpp"
#include "battle/effect_coin.hpp"
#include "battle/face_controller.hpp"
#include "battle/floor_manager.hpp"
#include "battle/fragment_burst.hpp"
#include "battle/game_manager.hpp"
#include "battle/obj_hit_effect.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/obj_info.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/animator.hpp"
#include "engine/camera_rig.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/static_resets.hpp"
#include "engine/table_reader.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;

// A function-local static is built on first use, so steps can be added during static
// initialisation, whatever order the source files are initialised in.
std::vector<GameScene::Step>& Steps() {
  static std::vector<GameScene::Step> s_steps;
  return s_steps;
}

// Clip of a strike: one hit event per blow, when the fist (or foot) lands.
AnimationClip Strike(const char* i_name, float i_length, std::vector<float> i_hits) {
  // The last argument makes the clip play once instead of looping. Each entry of i_hits becomes
  // one event, at that many seconds into the clip.
  AnimationClip clip(i_name, i_length, false);
  for (float t : i_hits) clip.events.push_back({t, CharLook::kHitEvent});
  return clip;
}

// Strikes and poses start from whatever state is playing, through any-state transitions, and clips
// that play once mostly fall back to idle by themselves. State and trigger names are plain strings
// that must match those the battle code fires.
std::shared_ptr<AnimatorController> MakeFighterController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("idle", {"idle", 2.f, true});
  c->AddState("punchNormal", Strike("punchNormal", 0.45f, {0.15f}));
  // Two events, so one trigger lands two blows, 0.2 s apart.
  c->AddState("punchDouble", Strike("punchDouble", 0.55f, {0.15f, 0.35f}));
  c->AddState("buttStrike", Strike("buttStrike", 0.55f, {0.15f}));
  c->AddState("kick", Strike("kick", 0.55f, {0.15f}));
  c->AddState("kneeldown", {"kneeldown", 0.6f, false});
  c->AddState("kneeldowntoup", {"kneeldowntoup", 0.6f, false});
  c->AddState("salute", {"salute", 3.5f, false});
  c->AddState("dance", {"dance", 4.f, true});
  c->AddState("danceready", {"danceready", 1.5f, true});
  c->SetDefaultState("idle");
  c->AddParameter("atkButt", engine::AnimatorParameterType::BOOL);
  c->AddParameter("danceindex", engine::AnimatorParameterType::INT);

  // The butt strike shares the punch trigger; the strike kind picks the clip.
  c->AddAnyStateTransition("buttStrike").Trigger("punchNormal").If("atkButt", true);
  // Both transitions listen to the same trigger, and their opposite conditions let exactly one of
  // them match. atkButt therefore has to be set before the trigger is fired.
  c->AddAnyStateTransition("punchNormal").Trigger("punchNormal").If("atkButt", false);
  c->AddAnyStateTransition("punchDouble").Trigger("punchDouble");
  c->AddAnyStateTransition("kick").Trigger("kick");
  c->AddAnyStateTransition("kneeldown").Trigger("kneeldown");
  c->AddAnyStateTransition("salute").Trigger("salute");
  c->AddAnyStateTransition("dance").Trigger("dance");
  c->AddAnyStateTransition("danceready").Trigger("danceready");
  // Also from idle itself, so the trigger never lingers to cut the next strike short.
  c->AddAnyStateTransition("idle").Trigger("idle");
  // kneeldown is missing from the exit list below, so the fighter stays down until this trigger
  // arrives.
  c->AddTransition("kneeldown", "kneeldowntoup").Trigger("kneeldowntoup");
  // States that return to idle when their clip has played through. The looping dance states are
  // left out on purpose of their loops: they last until another trigger fires.
  for (const char* done : {"punchNormal", "punchDouble", "buttStrike", "kick", "kneeldowntoup", "salute"}) {
    c->AddTransition(done, "idle").ExitTime(1.f);
  }
  return c;
}

// A holder rests in wait until a start trigger comes. The start and hit clips all lead to idle,
// and no transition goes back to wait.
std::shared_ptr<AnimatorController> MakeRockHolderController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("wait", {"wait", 1.f, true});
  c->AddState("normalStart", {"normalStart", 0.3f, false});
  // The boss falls from (0, 10, -5) to the floor in 0.75 s, lands, and settles.
  constexpr float kFall = 0.75f;
  // The landing event sits at 0.75 s of a 1 s clip, which leaves 0.25 s to settle before idle.
  AnimationClip fall("bossStart", 1.f, false, {{kFall, Rock::kLandEvent}});
  // Speed in units per second: about -13.3 on y and 6.7 on z. Over 0.75 s that covers (0, -10, 5),
  // which takes the boss from (0, 10, -5) to the origin. Event time and speed both derive from
  // kFall, so changing it keeps the landing point.
  fall.rootMotion = {0.f, -10.f / kFall, 5.f / kFall};
  c->AddState("bossStart", fall);
  c->AddState("idle", {"idle", 2.f, true});
  c->AddState("hit", {"hit", 0.3f, false});
  c->AddState("hitLeft", {"hitLeft", 0.4f, false});
  c->AddState("hitCritical", {"hitCritical", 0.4f, false});
  c->SetDefaultState("wait");
  c->AddAnyStateTransition("normalStart").Trigger("normalStart");
  c->AddAnyStateTransition("bossStart").Trigger("bossStart");
  c->AddAnyStateTransition("hit").Trigger("hit");
  c->AddAnyStateTransition("hitLeft").Trigger("hitLeft");
  c->AddAnyStateTransition("hitCritical").Trigger("hitCritical");
  for (const char* done : {"normalStart", "bossStart", "hit", "hitLeft", "hitCritical"}) {
    c->AddTransition(done, "idle").ExitTime(1.f);
  }
  return c;
}

// Makes only the animated holder; the visible rock models are separate prefabs, registered under
// their own paths.
engine::Node* MakeRockHolder(engine::Node* i_parent) {
  engine::Node* holder = engine::World::Current().CreateNode("Rock", i_parent);
  auto* anim = holder->AddComponent<engine::Animator>();
  anim->SetController(GameScene::RockHolderController());
  Rock* rock = holder->AddComponent<Rock>();
  rock->_anim = anim;
  return holder;
}

// Every rock model carries its fragment burst and the hit flash.
engine::Node* MakeRockModel(const std::string& i_name, engine::Node* i_parent) {
  engine::Node* model = engine::World::Current().CreateNode(i_name, i_parent);
  model->AddComponent<FragmentBurst>();
  model->AddComponent<ObjHitEffect>()->_shader = "Standard";
  return model;
}

// A one-shot effect; the pooled ones go back to the pool at the end of their life.
engine::Node* MakeEffect(const std::string& i_name, bool i_isSpawn, engine::Node* i_parent) {
  engine::Node* effect = engine::World::Current().CreateNode(i_name, i_parent);
  auto* base = effect->AddComponent<EffectBase>();
  base->_particle = true;
  base->_isSpawn = i_isSpawn;
  return effect;
}

// The coin and its picture are separate nodes, and EffectCoin is given both: the node it sits on
// as root and the child as picture.
engine::Node* MakeCoin(engine::Node* i_parent) {
  engine::Node* coin = engine::World::Current().CreateNode("Coin", i_parent);
  engine::Node* picture = engine::World::Current().CreateNode("Picture", coin);
  auto* effect = coin->AddComponent<EffectCoin>();
  effect->_trRoot = coin;
  effect->_trCoin = picture;
  return coin;
}

// The camera rests in stay, plays the walk once per trigger and returns by itself when the clip
// ends.
std::shared_ptr<AnimatorController> MakeGameCamController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("stay", {"stay", 1.f, true});
  // The walk to the next area.
  c->AddState("GoNextScene", {"GoNextScene", 1.5f, false});
  c->AddAnyStateTransition("GoNextScene").Trigger(CamManager::kNextSceneTrigger);
  c->AddTransition("GoNextScene", "stay").ExitTime(1.f);
  return c;
}

// Rock model names from the rock table, read directly: the templates exist before the
// registries are loaded.
std::vector<std::string> RockModelNames() {
  // A missing table gives an empty list, so no rock models are registered. Row 0 is not read, and
  // rows that do not parse or have no model path are skipped. Names are not made unique: rocks
  // sharing a model repeat it, each time with an equivalent factory.
  std::vector<std::string> names;
  const auto text = engine::Resources::TryLoadText(ObjInfoManager::kTable);
  if (!text) return names;
  const engine::Table table = engine::Table::Parse(*text, std::string(ObjInfoManager::kTable));
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::optional<ObjInfo> info = table.Fill<ObjInfo>(row);
    if (info && !info->_prefPath.empty()) names.push_back(info->_prefPath);
  }
  return names;
}

// Registered during static initialisation. The callback goes through Steps(), so it does not
// depend on the list having been built already.
const bool s_reset = engine::StaticResets::Register([] { Steps().clear(); });

}  // namespace

// Built on the first call and then shared by every fighter's animator. It is handed out as const
// because a change would reach all of them at once.
std::shared_ptr<const engine::AnimatorController> GameScene::FighterController() {
  static const std::shared_ptr<const AnimatorController> s_controller = MakeFighterController();
  return s_controller;
}

std::shared_ptr<const engine::AnimatorController> GameScene::RockHolderController() {
  static const std::shared_ptr<const AnimatorController> s_controller = MakeRockHolderController();
  return s_controller;
}

// Steps run in the order they were added. One added after the scene was built takes effect only at
// the next build.
void GameScene::AddStep(Step i_step) {
  (void)s_reset;
  Steps().push_back(std::move(i_step));
}

void GameScene::ClearSteps() { Steps().clear(); }

// The prefabs are registered first because the scene refers to rock holders and coins by prefab
// name. The step list is not captured here; Build reads it at the time it runs.
void GameScene::Register() {
  RegisterPrefabs();
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

// The path is the key under which a prefab is found. Some paths use slashes and others
// backslashes, so keep each one in step with the code that asks for it.
void GameScene::RegisterPrefabs() {
  engine::Prefabs::Register(kRockHolderPrefab, [](engine::Node* i_parent) { return MakeRockHolder(i_parent); });
  for (const std::string& name : RockModelNames()) {
    // The name is captured by value, since the factory runs long after the loop and its list are
    // gone.
    engine::Prefabs::Register("Prefabs\\Obj\\" + name,
                              [name](engine::Node* i_parent) { return MakeRockModel(name, i_parent); });
  }
  // Effects taken from the pool, and the ones made new each time.
  const std::pair<const char*, bool> effects[] = {
      {"Prefabs/Effect/EffPunchHit", true},     {"Prefabs/Effect/CFX2_RockHit", true},
      {"Prefabs/Effect/EffBossDown", true},     {"Prefabs/Effect/EffKickSlash", true},
      {"Prefabs/Effect/EffPunchSlash", true},   {"Prefabs/Effect/EffMagicHit", false},
      {"Prefabs\\Effect\\Eff_Victory", false}, {"Prefabs\\Effect\\Eff_LevelUP", false}};
  for (const auto& [path, pooled] : effects) {
    // Takes the part after the last separator of either kind: "Prefabs/Effect/EffPunchHit" becomes
    // "EffPunchHit", and "Prefabs\Effect\Eff_Victory" becomes "Eff_Victory".
    const std::string name = std::string(path).substr(std::string(path).find_last_of("/\\") + 1);
    // Copied to an ordinary variable because a C++17 lambda cannot capture a structured binding.
    const bool isSpawn = pooled;
    engine::Prefabs::Register(path, [name, isSpawn](engine::Node* i_parent) { return MakeEffect(name, isSpawn, i_parent); });
  }
  engine::Prefabs::Register(kCoinPrefab, [](engine::Node* i_parent) { return MakeCoin(i_parent); });
}

// Builds Player with Model below it and Root below that; LookTarget hangs beside Player under
// i_parent. Also usable apart from Build, but the rock manager and the camera nodes are then left
// for the caller to set.
CharMain* GameScene::CreateFighter(engine::World& i_world, engine::Node* i_parent) {
  engine::Node* player = i_world.CreateNode("Player", i_parent);
  engine::Node* model = i_world.CreateNode("Model", player);
  // Half a turn, so the model faces the opposite way from its Player node.
  model->SetLocalRotation(engine::Quat::Euler(0.f, -180.f, 0.f));
  engine::Node* root = i_world.CreateNode("Root", model);
  engine::Node* look = i_world.CreateNode("LookTarget", i_parent);
  // Taken once from the player's position at this moment. The target is a sibling and not a child,
  // so moving Player afterwards does not carry it along.
  look->SetPosition(player->position() + engine::Vec3{0.f, 5.5f, -3.f});

  auto* anim = model->AddComponent<engine::Animator>();
  anim->SetController(FighterController());
  auto* face = model->AddComponent<FaceController>();
  auto* blink = model->AddComponent<BlinkController>();
  auto* rootPos = model->AddComponent<CharRootPos>();
  rootPos->_trRoot = root;

  // Added after the model's components because it stores pointers to them.
  auto* fighter = player->AddComponent<CharMain>();
  fighter->_anim = anim;
  fighter->_trModel = model;
  fighter->_trLook = look;
  fighter->_face = face;
  fighter->_blink = blink;

  // Comes last because it needs the finished CharMain. It sits on the same node as the Animator
  // whose strike clips carry CharLook::kHitEvent.
  auto* charLook = model->AddComponent<CharLook>();
  charLook->_charMain = fighter;
  charLook->_anim = anim;
  charLook->_trLookAt = look;
  return fighter;
}

// Everything hangs below the single "Game" node. The order of creation follows the references: the
// rock manager before the fighter, and both before the GameManager that receives them.
void GameScene::Build(engine::World& i_world) {
  engine::Node* root = i_world.CreateNode("Game");
  engine::Node* effRoot = i_world.CreateNode("EffRoot", root);

  // Cameras: 0 the battle view, 1 the boss view, 2 the idle view in front of the fighter.
  engine::Node* cameras = i_world.CreateNode("Cameras", root);
  cameras->AddComponent<engine::CameraRig>()->blendTime = 1.f;
  std::array<engine::VirtualCamera*, CamManager::kCamCount> virtualCameras{};
  const engine::Vec3 cameraAt[CamManager::kCamCount] = {{0.f, 5.f, 17.f}, {0.f, 8.f, 20.f}, {0.f, 4.5f, 1.f}};
  // Fixed at three entries while the loop runs to kCamCount, so the two must agree; another camera
  // also needs a position in cameraAt.
  std::array<engine::Node*, 3> cameraNodes{};
  for (int i = 0; i < CamManager::kCamCount; ++i) {
    engine::Node* node = i_world.CreateNode("CineCam" + std::to_string(i), cameras);
    node->SetLocalPosition(cameraAt[i]);
    auto* camera = node->AddComponent<engine::VirtualCamera>();
    // Only the first kNoiseCount cameras get noise. Seeds start at 1 and differ per camera, so
    // they do not share one pattern.
    if (i < CamManager::kNoiseCount) node->AddComponent<engine::CameraNoise>()->seed = static_cast<std::uint32_t>(i + 1);
    virtualCameras[static_cast<std::size_t>(i)] = camera;
    cameraNodes[static_cast<std::size_t>(i)] = node;
  }
  engine::Node* gameCam = i_world.CreateNode("GameCam", cameras);
  auto* gameCamAnim = gameCam->AddComponent<engine::Animator>();
  // Static, so building the scene again reuses the same controller.
  static const std::shared_ptr<const AnimatorController> s_gameCam = MakeGameCamController();
  gameCamAnim->SetController(s_gameCam);

  // Scenery.
  engine::Node* backdrop = i_world.CreateNode("Backdrop", root);
  backdrop->SetLocalPosition({0.f, 8.f, -30.f});
  auto* backRenderer = backdrop->AddComponent<BackdropRenderer>();
  auto* floorRenderer = i_world.CreateNode("Floor", root)->AddComponent<FloorRenderer>();

  engine::Node* rocks = i_world.CreateNode("RockManager", root);
  auto* rockManager = rocks->AddComponent<RockManager>();
  // Passes a prefab name, not a node, so RegisterPrefabs must have run before a rock holder is
  // created from it.
  rockManager->_prefStone = kRockHolderPrefab;
  engine::Node* hitPoint = i_world.CreateNode("HitEffect", root);
  hitPoint->SetLocalPosition({0.f, 2.f, 0.5f});
  rockManager->_trHitEffect = hitPoint;

  CharMain* fighter = CreateFighter(i_world, root);
  // Places the fighter between the cameras: the battle view at z 17 is 10 units to one side, the
  // idle view at z 1 is 6 units to the other.
  fighter->node()->SetLocalPosition({0.f, 0.f, 7.f});
  fighter->_rockManager = rockManager;
  fighter->_trCineCam = cameraNodes;

  engine::Node* controller = i_world.CreateNode("GameManager", root);
  auto* game = controller->AddComponent<GameManager>();
  game->_player = fighter;
  game->_rockManager = rockManager;
  game->_trEffRoot = effRoot;
  game->_prefCoin = kCoinPrefab;
  // The floor and camera managers are obtained from the GameManager, so they can be wired only
  // once it exists. If either is null, its wiring is skipped and the build goes on.
  if (FloorManager* floor = game->GetFloorManager()) {
    floor->_sprRedner = backRenderer;
    floor->_meshRender = floorRenderer;
  }
  if (CamManager* cams = game->GetCamManager()) {
    cams->_cineCam = virtualCameras;
    cams->_animGameCam = gameCamAnim;
  }

  // Runs last, so a step finds the whole tree and its references in place. A step must not add or
  // clear steps, as changing the vector would invalidate this loop.
  for (const Step& step : Steps()) step(i_world, *game);
}

}  // namespace rb
