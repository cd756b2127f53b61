#include "data/initialize_manager.hpp"

#include <array>
#include <string>
#include <utility>

#include "data/game_config.hpp"
#include "data/info_tables.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/static_resets.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

constexpr std::size_t kStepCount = 6;

struct State {
  bool isInit = false;
  bool running = false;
  bool failureShown = false;
  std::string failure;
  std::string failureDetail;
  std::array<std::function<void()>, kStepCount> steps;
  std::function<void(const std::string&)> failureHandler;
};

State& GetState() {
  static State s_state;
  static const bool s_reset = engine::StaticResets::Register([] { InitializeManager::ResetForTests(); });
  (void)s_reset;
  return s_state;
}

void RunStep(INIT_STEP i_step) {
  const auto& fn = GetState().steps[static_cast<std::size_t>(i_step)];
  if (fn) {
    fn();
  }
}

// A kept, named instance of a prefab; nullptr (and an error) when it cannot be made.
engine::Node* CreateKept(std::string_view i_prefab, std::string_view i_name) {
  engine::Node* node = engine::Prefabs::Instantiate(i_prefab);
  if (node == nullptr) {
    engine::LogError("InitializeManager.Init : cannot create \"" + std::string(i_prefab) +
                     "\"; start-up stopped, the game is not initialised");
    return nullptr;
  }
  engine::World::DontDestroyOnLoad(node);
  node->SetName(std::string(i_name));
  return node;
}

}  // namespace

constexpr engine::EnumNames<INIT_STEP, 6> kStepNames{{
    {INIT_STEP::SCENE_CHANGER, "SCENE_CHANGER"},
    {INIT_STEP::USER_DATA, "USER_DATA"},
    {INIT_STEP::PLAY_DATA, "PLAY_DATA"},
    {INIT_STEP::USER_DATA_INIT, "USER_DATA_INIT"},
    {INIT_STEP::SOCIAL_MANAGER, "SOCIAL_MANAGER"},
    {INIT_STEP::GAME_STARTED, "GAME_STARTED"},
}};
static_assert(engine::enums::Unique(kStepNames));

std::string_view ToString(INIT_STEP i_step) { return engine::enums::Name(kStepNames, i_step); }

bool InitializeManager::IsInit() { return GetState().isInit; }

void InitializeManager::Init() {
  State& state = GetState();
  // A manager created below may call Init() from its Awake; that call is not a second start.
  // Broken data stays broken for the run: no second attempt, no second message.
  if (state.isInit || state.running || state.failureShown) {
    return;
  }
  state.running = true;
  struct Done {
    State& state;
    ~Done() { state.running = false; }
  } done{state};

  GameConfig::Instance().CheckInstance();
  RunStep(INIT_STEP::SCENE_CHANGER);
  RunStep(INIT_STEP::USER_DATA);
  RunStep(INIT_STEP::PLAY_DATA);

  // After a failed start the tables may already be there: keep them rather than load twice.
  engine::Node* tables = engine::World::Find(InfoTables::kNodeName);
  if (tables == nullptr || tables->GetComponent<ObjInfoManager>() == nullptr) {
    if (!engine::Prefabs::Has(kInfoManagerPrefab)) {
      InfoTables::RegisterPrefab();
    }
    if (CreateKept(kInfoManagerPrefab, InfoTables::kNodeName) == nullptr) {
      return;
    }
  }
  if (CreateKept(kSkillManagerPrefab, "SkillManager") == nullptr) {
    return;
  }

  // Even on broken data the player's records are read as usual, so that nothing running
  // behind the message can write defaults over them.
  RunStep(INIT_STEP::USER_DATA_INIT);
  state.isInit = true;
  RunStep(INIT_STEP::SOCIAL_MANAGER);
  RunStep(INIT_STEP::GAME_STARTED);
  if (!state.failure.empty()) {
    state.failureShown = true;
    if (state.failureHandler) {
      state.failureHandler(state.failureDetail);
    }
    return;
  }
  engine::Log("InitializeManager Init Complete");
}

void InitializeManager::SetStep(INIT_STEP i_step, std::function<void()> i_fn) {
  const auto index = static_cast<std::size_t>(i_step);
  if (index < kStepCount) {
    GetState().steps[index] = std::move(i_fn);
  }
}

bool InitializeManager::HasStep(INIT_STEP i_step) {
  const auto index = static_cast<std::size_t>(i_step);
  return index < kStepCount && static_cast<bool>(GetState().steps[index]);
}

void InitializeManager::ReportBrokenData(std::string_view i_detail) {
  State& state = GetState();
  if (!state.failure.empty()) {
    return;
  }
  state.failureDetail = i_detail.empty() ? std::string_view("a table the game needs loaded no rows") : i_detail;
  state.failure = "The game data is broken and the game cannot start: " + state.failureDetail;
}

const std::string& InitializeManager::FailureMessage() { return GetState().failure; }

void InitializeManager::SetFailureHandler(std::function<void(const std::string&)> i_handler) {
  GetState().failureHandler = std::move(i_handler);
}

void InitializeManager::ResetForTests() {
  State& state = GetState();
  state.isInit = false;
  state.running = false;
  state.failureShown = false;
  state.failure.clear();
  state.failureDetail.clear();
}

}  // namespace rb
