#include "look/world_painter.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/cam_manager.hpp"
#include "battle/char_main.hpp"
#include "battle/effect_base.hpp"
#include "battle/effect_coin.hpp"
#include "battle/face_controller.hpp"
#include "battle/floor_manager.hpp"
#include "battle/fragment_burst.hpp"
#include "battle/game_manager.hpp"
#include "battle/obj_hit_effect.hpp"
#include "battle/rock.hpp"
#include "data/obj_info.hpp"
#include "engine/animator.hpp"
#include "engine/camera_rig.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "look/actor_painter.hpp"
#include "look/bug_painter.hpp"
#include "look/effect_painter.hpp"
#include "look/fighter_clips.hpp"
#include "look/figure_painter.hpp"
#include "look/fighter_painter.hpp"
#include "look/rock_burst.hpp"
#include "look/rock_painter.hpp"
#include "look/rock_shape.hpp"
#include "look/scenery_painter.hpp"
#include "look/stage_view.hpp"
#include "player/user_data.hpp"

namespace rb::look {

using engine::Vec2;
using engine::Vec3;

namespace {

// Canvas units the quake may move the picture each way (the backdrop reaches this far past
// the screen's sides).
constexpr float kMaxQuake = 20.f;
// World units from her soles to the top of her head.
constexpr float kFighterHeight = 4.6f;
constexpr float kPoseBlend = 0.09f;
// The models are drawn a little larger than their holders' scale, so the rock fills the
// middle of the portrait screen.
constexpr float kRockDrawScale = 1.2f;
// On the flat stage she stands this much nearer the rock than her node, so her blows reach it.
const Vec3 kFighterStageOffset{0.f, 0.f, -1.8f};
const Vec3 kDefaultEye{0.f, 5.f, 17.f};
// Where each scene camera looks: the battle, the boss, the fighter (from the idle camera).
const Vec3 kBattleFocus{0.f, 3.0f, 2.6f};
const Vec3 kBossFocus{0.f, 3.2f, 1.2f};
const Vec3 kFighterFocusOffset{0.f, 2.7f, 0.f};
// The walk to the next area ("GoNextScene" on the camera rig): how far she walks, and her steps.
constexpr float kWalkDistance = 12.f;
constexpr float kWalkStepsPerSecond = 2.2f;

std::uint32_t SeedOf(const void* i_pointer) {
  auto v = reinterpret_cast<std::uintptr_t>(i_pointer);
  v ^= v >> 17;
  v *= 0x9E3779B1u;
  return static_cast<std::uint32_t>(v ^ (v >> 29));
}

struct FighterMemory {
  std::string state;
  FighterPose last;
  FighterPose from;
  float blendStart = -1.f;
};

struct Flight {
  const FragmentBurst* source = nullptr;
  float start = 0.f;
  RockBurst burst;
};

// Something drawn in depth order.
struct Sprite {
  float depth = 0.f;
  enum class Kind { FIGHTER, COIN } kind = Kind::FIGHTER;
  const CharMain* fighter = nullptr;
  const EffectCoin* coin = nullptr;
};

}  // namespace

struct WorldPainter::State {
  std::unordered_map<const CharMain*, FighterMemory> fighters;
  // The floor's slide of the walks finished so far, and whether one was under way.
  float floorTravel = 0.f;
  bool walking = false;
  std::vector<Flight> flights;
  std::vector<const FragmentBurst*> exploded;
};

WorldPainter::WorldPainter() : _state(std::make_unique<State>()) {}
WorldPainter::~WorldPainter() = default;

void WorldPainter::Reset() { _state = std::make_unique<State>(); }

namespace {

Vec3 StagePosition(const CharMain& i_fighter) { return i_fighter.Model()->position() + kFighterStageOffset; }

Vec3 FocusFor(const CamManager* i_cams, const engine::CameraPose& i_pose, const CharMain* i_fighter, const Rock* i_rock) {
  Vec3 focus[CamManager::kCamCount] = {kBattleFocus, kBossFocus, kBattleFocus};
  if (i_fighter != nullptr) focus[CamManager::kCamIdle] = StagePosition(*i_fighter) + kFighterFocusOffset;
  if (i_rock != nullptr && i_rock->IsBoss()) {
    // Between the boss and her, so both stay in the picture.
    const Vec3 boss = i_rock->node()->position();
    const Vec3 her = i_fighter != nullptr ? StagePosition(*i_fighter) : Vec3{0.f, 0.f, 5.f};
    focus[CamManager::kCamBoss] = {(boss.x + her.x) * 0.5f, 3.2f + std::min(2.f, boss.y * 0.2f), (boss.z + her.z) * 0.5f};
    focus[CamManager::kCamBattle] = Vec3::Lerp(kBattleFocus, focus[CamManager::kCamBoss], 0.5f);
  }
  if (i_cams == nullptr) return focus[0];
  // Weighted by nearness to each camera, so a blend between two cameras pans smoothly.
  Vec3 sum{};
  float total = 0.f;
  for (int i = 0; i < CamManager::kCamCount; ++i) {
    const engine::VirtualCamera* cam = i_cams->_cineCam[static_cast<std::size_t>(i)];
    if (cam == nullptr) continue;
    const float d = Vec3::Distance(cam->node()->position(), i_pose.position);
    const float w = 1.f / (d * d + 0.05f);
    sum += focus[i] * w;
    total += w;
  }
  return total > 0.f ? sum / total : focus[i_cams->CurCineCam()];
}

// The walk to the next area as the look plays it: the rig's "GoNextScene" clip.
struct Walk {
  bool on = false;
  float progress = 0.f;  // 0 to 1, eased
  float time = 0.f;      // seconds into it
  float envelope = 0.f;  // how much of her stride shows (none at its ends)
  Vec3 ahead;            // where what lies ahead is drawn from (it comes nearer as she walks)
};

Walk WalkOf(const CamManager* i_cams) {
  Walk walk;
  const engine::Animator* anim = i_cams != nullptr ? i_cams->_animGameCam : nullptr;
  if (anim == nullptr || !anim->IsInState(CamManager::kNextSceneTrigger)) return walk;
  const float t = engine::Mathf::Clamp01(anim->NormalizedTime());
  walk.on = t < 1.f;
  walk.progress = t * t * (3.f - 2.f * t);
  walk.time = anim->StateTime();
  walk.envelope = std::min({1.f, t * 5.f, (1.f - t) * 5.f});
  walk.ahead = {0.f, 0.f, -kWalkDistance * (1.f - walk.progress)};
  return walk;
}

// Her stride over the pose: legs and arms swing in turn, the body bobs.
void AddStride(FighterPose& io_pose, const Walk& i_walk) {
  if (!i_walk.on) return;
  const float phase = i_walk.time * kWalkStepsPerSecond * engine::Mathf::PI;
  const float swing = std::sin(phase) * i_walk.envelope;
  io_pose.nearHip += 28.f * swing;
  io_pose.farHip -= 28.f * swing;
  io_pose.nearKnee += 22.f * std::max(0.f, -swing);
  io_pose.farKnee += 22.f * std::max(0.f, swing);
  io_pose.nearShoulder -= 14.f * swing;
  io_pose.farShoulder += 14.f * swing;
  io_pose.root.y += 1.2f * std::fabs(std::cos(phase)) * i_walk.envelope;
}

RockPose RockPoseOf(const Rock& i_rock, const StageView& i_view, Rgba i_fog, Vec3 i_shift, bool& o_visible,
                    Vec3& o_base) {
  RockPose pose;
  o_visible = false;
  engine::Node* holder = i_rock.node();
  engine::Node* model = i_rock._rockObj != nullptr ? i_rock._rockObj : holder;
  o_base = model->position() + i_shift;
  const auto projected = i_view.Project(o_base);
  if (!projected) return pose;
  o_visible = true;
  pose.base = projected->point;
  pose.scale = projected->scale * std::max(0.01f, holder->lossyScale().x) * kRockDrawScale;
  pose.fog = FogAt(projected->depth) * 0.6f;
  pose.fogColor = i_fog;
  if (const ObjHitEffect* flash = model->GetComponent<ObjHitEffect>(); flash != nullptr && flash->IsFlashing()) {
    pose.flash = 1.f;
  }
  if (const engine::Animator* anim = i_rock._anim; anim != nullptr && anim->CurrentState() != nullptr) {
    const std::string& state = anim->CurrentStateName();
    const float t = engine::Mathf::Clamp01(anim->NormalizedTime());
    const float wave = std::sin(t * engine::Mathf::PI) * (1.f - t);
    if (state == "hit") {
      pose.squash = {1.f + 0.14f * wave, 1.f - 0.12f * wave};
    } else if (state == "hitLeft") {
      pose.squash = {1.f + 0.1f * wave, 1.f - 0.08f * wave};
      pose.tiltDegrees = 12.f * std::sin(t * engine::Mathf::PI * 2.f) * (1.f - t);
    } else if (state == "hitCritical") {
      pose.squash = {1.f + 0.24f * wave, 1.f - 0.2f * wave};
      pose.tiltDegrees = -6.f * std::sin(t * engine::Mathf::PI * 3.f) * (1.f - t);
    } else if (state == "bossStart") {
      // Stretched while it falls, squashed as it lands.
      const float fall = engine::Mathf::Clamp01(holder->localPosition().y / 10.f);
      pose.squash = fall > 0.02f ? Vec2{0.92f, 1.1f} : Vec2{1.f + 0.18f * wave, 1.f - 0.15f * wave};
    }
  }
  return pose;
}

FighterOutfit OutfitOf(const engine::World&) {
  UserData* user = engine::World::FindObjectOfType<UserData>(true);
  if (user == nullptr) return FighterOutfit::FromSlots(0, 100, -1);
  const ClothData& cloth = user->clothData();
  const auto& ids = cloth.PartsID();
  auto id = [&](std::size_t i, int fallback) { return i < ids.size() ? ids[i] : fallback; };
  return FighterOutfit::FromSlots(id(0, 0), id(1, 100), id(2, -1));
}

// Her head and eyes turned toward her look-at target (the animator's look-at pass), as
// seen on screen; returns the eyes' gaze.
Vec2 LookAt(const CharMain* i_fighter, const StageView& i_view, Vec2 i_feet, float i_scale, FighterPose& io_pose) {
  const engine::Animator* anim = i_fighter->_anim;
  if (anim == nullptr) return {};
  const engine::IKLookAt& ik = anim->lookAt();
  if (ik.weight <= 0.f) return {};
  const auto target = i_view.Project(ik.position);
  if (!target) return {};
  const Vec2 head = FigureToCanvas(io_pose, FighterSkeleton::Solve(io_pose).headCenter, i_feet, i_scale);
  const float facing = io_pose.facing < 0.f ? -1.f : 1.f;
  const Vec2 direction{(target->point.x - head.x) * facing, head.y - target->point.y};
  return ApplyLookAt(io_pose, direction, {ik.weight, ik.bodyWeight, ik.headWeight, ik.eyesWeight, ik.clampWeight});
}

// How the field is seen: through the camera without its quake, and the whole picture moved
// on screen by as much as the quake moves the focus (whole canvas units, at most kMaxQuake
// each way). The scenery then stays as it was and only moves, so a front end that keeps it
// drawn moves its pixels instead of drawing it again. During a blend between cameras the
// noise stays in the view (the boss's landing), as the blend moves everything anyway.
struct SeenView {
  StageView view;
  Vec2 shift;
};

SeenView ViewOf(const CamManager* i_cams, const CharMain* i_fighter, const Rock* i_rock, const Viewport& i_viewport) {
  engine::CameraPose camPose;
  camPose.position = kDefaultEye;
  std::optional<engine::CameraPose> still;
  if (const engine::CameraRig* rig = engine::CameraRig::current(); rig != nullptr && rig->liveCamera() != nullptr) {
    camPose = rig->pose();
    const engine::VirtualCamera* live = rig->liveCamera();
    const engine::CameraNoise* noise = live->node()->GetComponent<engine::CameraNoise>();
    if (noise != nullptr && noise->enabled() && noise->amplitudeGain != 0.f && !rig->IsBlending()) {
      still = live->RawPose();
    }
  }
  const StageView shaken = StageView::FromPose(camPose, FocusFor(i_cams, camPose, i_fighter, i_rock), i_viewport);
  if (!still) return {shaken, {}};
  const Vec3 focus = FocusFor(i_cams, *still, i_fighter, i_rock);
  SeenView seen{StageView::FromPose(*still, focus, i_viewport), {}};
  const auto from = seen.view.Project(focus);
  const auto to = shaken.Project(focus);
  if (!from || !to) return seen;
  const auto whole = [](float i_v) {
    return std::isfinite(i_v) ? engine::Mathf::Clamp(std::round(i_v), -kMaxQuake, kMaxQuake) : 0.f;
  };
  seen.shift = {whole(to->point.x - from->point.x), whole(to->point.y - from->point.y)};
  return seen;
}

}  // namespace

namespace {

SeenView CurrentView(const Viewport& i_viewport) {
  const GameManager* game = engine::World::FindObjectOfType<GameManager>();
  const std::vector<CharMain*> fighters = engine::World::FindObjectsOfType<CharMain>();
  const std::vector<Rock*> rocks = engine::World::FindObjectsOfType<Rock>();
  return ViewOf(game != nullptr ? game->GetCamManager() : nullptr, fighters.empty() ? nullptr : fighters.front(),
                rocks.empty() ? nullptr : rocks.front(), i_viewport);
}

}  // namespace

std::optional<engine::Vec2> WorldPainter::WorldToCanvas(Vec3 i_world, const Viewport& i_viewport) {
  const SeenView seen = CurrentView(i_viewport);
  const auto projected = seen.view.Project(i_world);
  if (!projected) return std::nullopt;
  return projected->point + seen.shift;
}

std::optional<Vec3> WorldPainter::CanvasToWorld(engine::Vec2 i_canvasPoint, float i_planeZ, const Viewport& i_viewport) {
  const SeenView seen = CurrentView(i_viewport);
  const StageView& view = seen.view;
  i_canvasPoint -= seen.shift;
  const Vec2 c = view.center();
  const Vec3 ray = view.forward() + view.right() * ((i_canvasPoint.x - c.x) / view.focal()) -
                   view.up() * ((i_canvasPoint.y - c.y) / view.focal());
  if (std::fabs(ray.z) < 1e-5f) return std::nullopt;
  const float t = (i_planeZ - view.eye().z) / ray.z;
  if (t * Vec3::Dot(ray, view.forward()) < StageView::kNearPlane) return std::nullopt;
  return view.eye() + ray * t;
}

void WorldPainter::Paint(engine::World& i_world, DrawList& o_list, const Viewport& i_viewport) {
  State& state = *_state;
  const float now = engine::Time::time();

  GameManager* game = engine::World::FindObjectOfType<GameManager>();
  FloorManager* floor = game != nullptr ? game->GetFloorManager() : nullptr;
  const CamManager* cams = game != nullptr ? game->GetCamManager() : nullptr;
  const std::vector<CharMain*> fighters = engine::World::FindObjectsOfType<CharMain>();
  const std::vector<Rock*> rocks = engine::World::FindObjectsOfType<Rock>();
  const CharMain* mainFighter = fighters.empty() ? nullptr : fighters.front();
  const Rock* mainRock = rocks.empty() ? nullptr : rocks.front();

  // --- view ------------------------------------------------------------------------------
  const SeenView seen = ViewOf(cams, mainFighter, mainRock, i_viewport);
  const StageView& view = seen.view;

  // --- the walk to the next area -----------------------------------------------------------
  // The floor slides under her and the next rock comes nearer; the slide is kept past each
  // walk so the floor never jumps back.
  const Walk walk = WalkOf(cams);
  if (state.walking && !walk.on) state.floorTravel = std::fmod(state.floorTravel + kWalkDistance, 4096.f * 4.f);
  state.walking = walk.on;

  // --- scenery ---------------------------------------------------------------------------
  SceneryLook scenery;
  scenery.time = now;
  const bool battle = game != nullptr || !fighters.empty() || !rocks.empty();
  // Only a battle quakes.
  scenery.margin = battle ? kMaxQuake : 0.f;
  scenery.floorTravel = state.floorTravel + (walk.on ? kWalkDistance * walk.progress : 0.f);
  if (floor != nullptr) {
    const engine::Color back = floor->BackColor();
    // Before the first fade starts the colour is still the camera's black.
    if (back.r + back.g + back.b > 0.001f) {
      scenery.sky = Rgba::FromColor(back).WithAlpha(255);
      scenery.fog = Rgba::Lerp(Rgba::FromColor(floor->FogColor()).WithAlpha(255), Rgba{255, 255, 255, 255}, 0.35f);
    }
  }
  if (const BackdropRenderer* back = engine::World::FindObjectOfType<BackdropRenderer>(); back != nullptr) {
    scenery.backSprite = back->_sprite;
    scenery.backAlpha = back->_color.a;
    const Vec3 p = back->node()->localPosition();
    const Vec3 s = back->node()->localScale();
    scenery.backOffset = {p.x, p.y};
    scenery.backScale = {s.x, s.y};
  } else if (game == nullptr) {
    scenery.backAlpha = 0.f;
  }
  if (const FloorRenderer* ground = engine::World::FindObjectOfType<FloorRenderer>(); ground != nullptr) {
    scenery.floorMaterial = ground->_material;
    scenery.floorTint = Rgba::FromColor(ground->_color).WithAlpha(255);
  }
  o_list.SetClearColor(scenery.sky);
  PaintSky(o_list, view, i_viewport, scenery);
  if (!battle) {
    PaintFigures(o_list);
    PaintActors(o_list);
    PaintBugs(o_list);
    return;
  }
  PaintBackdrop(o_list, view, i_viewport, scenery);
  PaintFloor(o_list, view, i_viewport, scenery);
  o_list.MarkBackdrop();
  // The scenery is handed over unmoved with the quake beside it; everything after it is
  // drawn moved already.
  o_list.SetBackdropShift(seen.shift);
  o_list.PushTransform(Transform2D::Translate(seen.shift));

  // --- bursts: remembered past their rock's holder ----------------------------------------
  std::vector<const FragmentBurst*> exploded;
  for (const FragmentBurst* burst : engine::World::FindObjectsOfType<FragmentBurst>()) {
    if (!burst->IsExploded()) continue;
    exploded.push_back(burst);
    if (std::find(state.exploded.begin(), state.exploded.end(), burst) != state.exploded.end()) continue;
    if (burst->FragmentCountUsed() <= 0) continue;
    const Rock* owner = burst->node()->GetComponentInParent<Rock>(true);
    const ObjInfo* info = owner != nullptr ? owner->Info() : nullptr;
    const RockShape& shape = RockShapeFor(info != nullptr ? std::string_view(info->_prefPath) : burst->node()->name());
    RockBurst::Params params;
    params.origin = burst->node()->position();
    params.modelScale = burst->ModelScale().x * (owner != nullptr ? owner->node()->lossyScale().x : 1.f);
    params.breakScale = burst->BreakScale();
    params.explosionForce = burst->ExplosionForce();
    params.pieceCount = burst->FragmentCountUsed();
    params.seed = SeedOf(burst) ^ static_cast<std::uint32_t>(now * 1000.f);
    state.flights.push_back({burst, now - burst->Age(), RockBurst(shape, RockPalette::For(shape, info), params)});
  }
  state.exploded = std::move(exploded);
  std::erase_if(state.flights, [&](const Flight& f) { return f.burst.IsOver(now - f.start); });

  // --- shadows, then the rocks ------------------------------------------------------------
  for (const Rock* rock : rocks) {
    const engine::Node* model = rock->_rockObj;
    if (model != nullptr) {
      if (const FragmentBurst* burst = model->GetComponent<FragmentBurst>(); burst != nullptr && burst->IsExploded()) continue;
    }
    const Vec3 p = rock->node()->position() + walk.ahead;
    const float scale = rock->node()->lossyScale().x;
    PaintShadow(o_list, view, p, 1.7f * kRockDrawScale * scale, 1.f - engine::Mathf::Clamp01(p.y / 12.f));
  }
  for (const CharMain* fighter : fighters) {
    PaintShadow(o_list, view, StagePosition(*fighter), 1.3f, 1.f - engine::Mathf::Clamp01(fighter->Model()->position().y / 4.f));
  }
  for (const Rock* rock : rocks) {
    const engine::Node* model = rock->_rockObj;
    if (model != nullptr) {
      if (const FragmentBurst* burst = model->GetComponent<FragmentBurst>(); burst != nullptr && burst->IsExploded()) continue;
      if (!model->activeInHierarchy()) continue;
    }
    bool visible = false;
    Vec3 base;
    const RockPose rockPose = RockPoseOf(*rock, view, scenery.fog, walk.ahead, visible, base);
    if (!visible) continue;
    const ObjInfo* info = rock->Info();
    const RockShape& shape = RockShapeFor(info != nullptr ? std::string_view(info->_prefPath) : std::string_view("Rock01"));
    PaintRock(o_list, shape, RockPalette::For(shape, info), rockPose);
  }
  for (const Flight& f : state.flights) f.burst.Paint(o_list, view, now - f.start, scenery.fog);

  // --- the fighter and the coins, far to near ---------------------------------------------
  std::vector<Sprite> sprites;
  for (const CharMain* fighter : fighters) {
    sprites.push_back({view.Depth(StagePosition(*fighter)), Sprite::Kind::FIGHTER, fighter, nullptr});
  }
  for (const EffectCoin* coin : engine::World::FindObjectsOfType<EffectCoin>()) {
    if (coin->IsDone()) continue;
    const engine::Node* root = coin->_trRoot != nullptr ? coin->_trRoot : coin->node();
    sprites.push_back({view.Depth(root->position()), Sprite::Kind::COIN, nullptr, coin});
  }
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
  const FighterOutfit outfit = sprites.empty() ? FighterOutfit{} : OutfitOf(i_world);
  for (const Sprite& sprite : sprites) {
    if (sprite.kind == Sprite::Kind::COIN) {
      const EffectCoin* coin = sprite.coin;
      const engine::Node* root = coin->_trRoot != nullptr ? coin->_trRoot : coin->node();
      const float spin = coin->_trCoin != nullptr ? coin->_trCoin->localRotation().EulerAngles().y : 0.f;
      PaintCoin(o_list, view, root->position(), spin, coin->Color().a);
      continue;
    }
    const CharMain* fighter = sprite.fighter;
    const engine::Node* model = fighter->Model();
    const auto feet = view.Project(StagePosition(*fighter));
    if (!feet) continue;
    FighterLook look;
    look.outfit = outfit;
    look.time = now;
    look.rage = fighter->_isRageOn;
    look.fog = FogAt(feet->depth) * 0.6f;
    look.fogColor = scenery.fog;
    if (fighter->_face != nullptr) look.face = fighter->_face->Face();
    look.blinking = fighter->_blink != nullptr && fighter->_blink->isActive && fighter->_blink->IsClosed();
    // The pose of her animator's state, blended briefly when the state changes.
    FighterMemory& memory = state.fighters[fighter];
    FighterPose pose = FighterClips::Guard(now);
    if (const engine::Animator* anim = fighter->_anim; anim != nullptr && anim->CurrentState() != nullptr) {
      const std::string& name = anim->CurrentStateName();
      pose = FighterClips::PoseAt(name, &anim->CurrentState()->clip, anim->StateTime(), anim->GetInteger("danceindex"));
      if (name != memory.state) {
        if (!memory.state.empty()) {
          memory.from = memory.last;
          memory.blendStart = now;
        }
        memory.state = name;
      }
    }
    if (memory.blendStart >= 0.f && now - memory.blendStart < kPoseBlend) {
      pose = FighterPose::Lerp(memory.from, pose, (now - memory.blendStart) / kPoseBlend);
    }
    memory.last = pose;
    AddStride(pose, walk);
    // She faces the rock (or the battle's centre) on screen.
    const Vec3 target = mainRock != nullptr ? mainRock->node()->position() : Vec3{};
    if (const auto t = view.Project(target); t && t->point.x < feet->point.x - 1.f) pose.facing = -pose.facing;
    const float scale = feet->scale * kFighterHeight / 100.f * std::max(0.01f, model->lossyScale().y);
    look.gaze = LookAt(fighter, view, feet->point, scale, pose);
    look.pose = pose;
    PaintFighter(o_list, look, feet->point, scale);
  }
  // Forget fighters that are gone.
  std::erase_if(state.fighters, [&](const auto& entry) {
    return std::find(fighters.begin(), fighters.end(), entry.first) == fighters.end();
  });

  // --- effects on top ---------------------------------------------------------------------
  for (const EffectBase* effect : engine::World::FindObjectsOfType<EffectBase>()) {
    const EFFECT_KIND kind = EffectKindOf(effect->node()->name());
    Vec3 at = effect->node()->position();
    // The celebrations are spawned off to the side of the stage; they belong around her.
    if ((kind == EFFECT_KIND::LEVEL_UP || kind == EFFECT_KIND::VICTORY) && mainFighter != nullptr) {
      at = StagePosition(*mainFighter);
    }
    PaintEffect(o_list, view, kind, at, effect->_lifeTimeMax - effect->_lifeTime, SeedOf(effect));
  }
  o_list.PopTransform();
}

}  // namespace rb::look
