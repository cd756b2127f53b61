// Levels in "merc.dat" that no play can produce (a damaged or edited save).
#include <gtest/gtest.h>

#include <limits>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "progression/merc.hpp"
#include "progression/merc_manager.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

class MercSavedLevel : public rbtest::ProgressionTest {};

TEST_F(MercSavedLevel, BelowNotHiredReadsAsNotHiredAndHugeLevelsDoNotOverflowTheTotal) {
  MercTable(SmallMercTable());
  engine::SaveStore::SaveFloat("fileVer", 0.1f, "merc.dat");
  engine::SaveStore::SaveInt("merc0", std::numeric_limits<int>::min(), "merc.dat");
  engine::SaveStore::SaveInt("merc1", std::numeric_limits<int>::max(), "merc.dat");
  engine::SaveStore::SaveInt("merc2", std::numeric_limits<int>::max(), "merc.dat");
  MercManager* mercs = world().CreateNode("MercManager")->AddComponent<MercManager>();
  mercs->CreateAll();
  engine::LogCapture log;
  mercs->LoadLevel();
  mercs->UpdateDps();
  EXPECT_EQ(mercs->Get(0)->Level(), -1);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"merc0\" in \"merc.dat\""));
  // Far past any level the game reaches: not ours to trust, read as not hired too.
  EXPECT_EQ(mercs->Get(1)->Level(), -1);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"merc1\" in \"merc.dat\""));
  EXPECT_GE(mercs->DPS(), 0.0);
}

}  // namespace
}  // namespace rb
