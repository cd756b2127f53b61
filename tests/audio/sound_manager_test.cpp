// SoundManager's rules on the silent device: pools, delayed starts, idle clean-up,
// music cross-fades, volume classes and what happens with bad ids and bad tables.
#include <gtest/gtest.h>

#include <fstream>

#include "audio/sound_info.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "engine/audio_source.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/paths.hpp"
#include "engine/prefabs.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

// Each test plays sounds through the manager, moves game time on with Run and then looks at the
// returned players, the pool sizes or the captured log. The first Manager() call in a test loads
// the sound table, so a log capture or another asset folder has to be in place before it. Players
// are pooled per sound id in that id's info row, and a pointer from an earlier Play may later
// stand for a reused player. SoundTableTest builds on this fixture with tables of its own.
class SoundManagerTest : public rbtest::WorldFixture {
 protected:
  SoundManager* Manager() { return SoundManager::Instance(); }
  // Use it only with ids that have a row: GetInfo gives null for the others.
  std::size_t PoolSize(SOUND_ID i_id) { return Manager()->GetInfo(i_id)->_listObj.size(); }
};

TEST_F(SoundManagerTest, LoadsARowForEverySoundId) {
  // Opened before Manager() so that it catches the lines written while the table loads.
  engine::LogCapture log;
  SoundManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  for (SOUND_ID id : AllSoundIds()) EXPECT_NE(manager->GetInfo(id), nullptr) << ToString(id);
  EXPECT_TRUE(log.Contains("SoundInfoManager List : 75"));
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
}

TEST_F(SoundManagerTest, VolumeClassesFollowTheTable) {
  // Voice and narrator sounds share one volume class, VCE, so one setting moves both.
  struct Case {
    SOUND_ID id;
    VOLUME_TYPE type;
  } cases[] = {{SOUND_ID::SFX_BTNCLICK, VOLUME_TYPE::SFX},
               {SOUND_ID::SFX_GLASS_CRUSH, VOLUME_TYPE::SFX},
               {SOUND_ID::BGM_BOSS, VOLUME_TYPE::BGM},
               {SOUND_ID::VOICE_NORMHIT2, VOLUME_TYPE::VCE},
               {SOUND_ID::NAR_BOSSENCOUNTER, VOLUME_TYPE::VCE}};
  for (const Case& c : cases) EXPECT_EQ(Manager()->GetInfo(c.id)->_volumeType, c.type) << ToString(c.id);
}

TEST_F(SoundManagerTest, PlayersHangUnderTheManager) {
  SoundObject* obj = Manager()->Play(SOUND_ID::SFX_UPGRADE, false, 0.f);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->node()->parent(), Manager()->node());
  EXPECT_TRUE(obj->IsPlaying());
}

TEST_F(SoundManagerTest, PoolGivesTwoPlayersForTwoPlaysAndReusesASilentOne) {
  SoundObject* first = Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f);
  // The first click is still sounding, so the pool has to make a second player instead of cutting
  // it off.
  SoundObject* second = Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  Run(0.3f);  // both clicks are over
  EXPECT_FALSE(first->IsPlaying());
  SoundObject* third = Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f);
  // Both players are silent by now and the first one in the pool is taken, so the pool does not
  // grow.
  EXPECT_EQ(third, first);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 2u);
}

TEST_F(SoundManagerTest, DelayedSoundIsNotPlayingDuringTheDelayAndMayBeTakenAgain) {
  SoundObject* obj = Manager()->Play(SOUND_ID::SFX_LEVELUP, false, 0.5f);
  ASSERT_NE(obj, nullptr);
  Run(0.2f);
  EXPECT_FALSE(obj->IsPlaying());
  SoundObject* again = Manager()->Play(SOUND_ID::SFX_LEVELUP, false, 0.5f);
  EXPECT_EQ(again, obj) << "the waiting player counts as free";
  // This is 0.6 s after the first request and 0.4 s after the second. A delay counted only from
  // the second would end at 0.7 s, so the first start must still take effect.
  Run(0.4f);
  EXPECT_TRUE(obj->IsPlaying());
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_LEVELUP), 1u);
}

TEST_F(SoundManagerTest, PlayerThatEndedByItselfGoesAfterTwentySecondsOfGameTime) {
  SoundObject* obj = Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f);
  // Keeps the node so that its parent can be checked without going through the player again.
  engine::Node* node = obj->node();
  Run(19.9f);
  ASSERT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 1u);
  EXPECT_EQ(node->parent(), Manager()->node());
  // The two runs bracket the limit: at 19.9 s the player is still pooled, at 20.1 s it has left
  // both the pool and the manager's children.
  Run(0.2f);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 0u);
  EXPECT_EQ(Manager()->node()->childCount(), 0);
}

TEST_F(SoundManagerTest, RemovedPlayerComesBackAsANewPlayerOfAnotherSound) {
  SoundObject* click = Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f);
  ASSERT_NE(click, nullptr);
  engine::Node* node = click->node();
  Run(20.2f);
  ASSERT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 0u);

  // Its node is reused for the next player made, which must play its own clip, not the click.
  SoundObject* upgrade = Manager()->Play(SOUND_ID::SFX_UPGRADE, false, 0.f);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->node(), node);
  // A reused node brings its old player state along. Info, clip and fade flags must all be set
  // anew, or the upgrade would play the click or carry on an old fade.
  EXPECT_EQ(upgrade->_info.get(), Manager()->GetInfo(SOUND_ID::SFX_UPGRADE));
  EXPECT_EQ(upgrade->_source->clip(), engine::AudioClips::Load(upgrade->_info->_resPath));
  EXPECT_TRUE(upgrade->IsPlaying());
  EXPECT_FALSE(upgrade->IsFadeOut());
  EXPECT_FALSE(upgrade->IsFadeIn());
  EXPECT_EQ(node->parent(), Manager()->node());
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 0u);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_UPGRADE), 1u);
  EXPECT_EQ(Manager()->node()->childCount(), 1);
}

TEST_F(SoundManagerTest, StoppedPlayerStaysPooled) {
  SoundObject* obj = Manager()->Play(SOUND_ID::SFX_WARNING, true, 0.f);
  Run(1.f);
  obj->Stop();
  EXPECT_FALSE(obj->IsPlaying());
  // Twice the idle time of a player that ended by itself. A call to Stop keeps the player in the
  // pool, ready for the next Play.
  Run(40.f);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_WARNING), 1u);
}

TEST_F(SoundManagerTest, PauseAndResumeRestartTheIdleClock) {
  Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f);
  Run(15.f);
  // The pause at 15 s starts the count again: 25 s after the play the player is still there, and
  // it goes only at 35.5 s, which is 20.5 s after the pause.
  world().SendApplicationPause(true);
  Run(10.f);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 1u);
  Run(10.5f);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 0u);
}

TEST_F(SoundManagerTest, SameMusicTwiceKeepsOnePieceAndReturnsNone) {
  SoundObject* music = Manager()->PlayBGM(SOUND_ID::BGM_GAME);
  ASSERT_NE(music, nullptr);
  // Null here means that nothing new was started, not that something failed, so callers cannot
  // treat the result as a player without checking.
  EXPECT_EQ(Manager()->PlayBGM(SOUND_ID::BGM_GAME), nullptr);
  EXPECT_EQ(PoolSize(SOUND_ID::BGM_GAME), 1u);
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundManagerTest, SwitchingMusicCrossFades) {
  engine::LogCapture log;
  SoundObject* lobby = Manager()->PlayBGM(SOUND_ID::BGM_LOBBY);
  // Longer than the fade-in of about 6.5 s, so the switch starts from full volume.
  Run(8.f);
  ASSERT_FALSE(lobby->IsFadeIn());
  ASSERT_FLOAT_EQ(lobby->Volume(), 1.f);

  SoundObject* game = Manager()->PlayBGM(SOUND_ID::BGM_GAME);
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(log.Contains("FadeIn : 1"));
  EXPECT_TRUE(lobby->IsFadeOut());
  // Times since the switch: at 6.4 s the new piece is still rising, at 6.6 s it is at full volume,
  // at 9.2 s the old one still sounds and at 9.5 s it is over. The old piece therefore outlasts
  // the new one's fade-in.
  Run(6.4f);
  EXPECT_TRUE(game->IsFadeIn()) << "about 6.5 s to come in";
  EXPECT_LT(game->Volume(), 1.f);
  Run(0.2f);
  EXPECT_FALSE(game->IsFadeIn());
  EXPECT_FLOAT_EQ(game->Volume(), 1.f);
  Run(2.6f);  // 9.2 s since the switch
  EXPECT_TRUE(lobby->IsPlaying()) << "about 9.4 s to go out";
  Run(0.3f);
  EXPECT_FALSE(lobby->IsPlaying());
  EXPECT_FALSE(lobby->IsFadeOut());
}

TEST_F(SoundManagerTest, MusicLeftWhileStillFadingInStillGoesOut) {
  SoundObject* lobby = Manager()->PlayBGM(SOUND_ID::BGM_LOBBY);
  Run(1.f);
  ASSERT_TRUE(lobby->IsFadeIn());
  Manager()->PlayBGM(SOUND_ID::BGM_GAME);
  // The fade-in has to end when the fade-out begins, or both would work on the same volume and the
  // old piece might not fall silent.
  EXPECT_FALSE(lobby->IsFadeIn());
  Run(10.f);
  EXPECT_FALSE(lobby->IsPlaying());
}

TEST_F(SoundManagerTest, FadedOutMusicIsNotRestartedUntilAnotherPieceWasChosen) {
  Manager()->PlayBGM(SOUND_ID::BGM_BOSS);
  Run(7.f);
  Manager()->FadeOut(SOUND_ID::BGM_BOSS);
  Run(10.f);
  // FadeOut silences the piece but leaves it as the chosen music, so asking for it again counts as
  // the same piece. Choosing BGM_GAME in between clears the way.
  EXPECT_EQ(Manager()->PlayBGM(SOUND_ID::BGM_BOSS), nullptr);
  ASSERT_NE(Manager()->PlayBGM(SOUND_ID::BGM_GAME), nullptr);
  EXPECT_NE(Manager()->PlayBGM(SOUND_ID::BGM_BOSS), nullptr);
}

TEST_F(SoundManagerTest, StopBgmLetsTheSamePieceStartAgain) {
  SoundObject* music = Manager()->PlayBGM(SOUND_ID::BGM_REVIVE);
  // Unlike FadeOut on the id, StopBGM also forgets which piece was chosen, so the same one may
  // start at once, even while it is fading out.
  Manager()->StopBGM();
  EXPECT_TRUE(music->IsFadeOut());
  EXPECT_NE(Manager()->PlayBGM(SOUND_ID::BGM_REVIVE), nullptr);
}

TEST_F(SoundManagerTest, PlayersStartAtTheirClassVolume) {
  SoundManager::SetVolume(VOLUME_TYPE::SFX, 40.f);
  SoundManager::SetVolume(VOLUME_TYPE::VCE, 70.f);
  SoundManager::SetVolume(VOLUME_TYPE::BGM, 20.f);
  EXPECT_FLOAT_EQ(Manager()->Play(SOUND_ID::SFX_UPGRADE, false, 0.f)->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(Manager()->Play(SOUND_ID::VOICE_LEVELUP, false, 0.f)->Volume(), 0.7f);
  EXPECT_FLOAT_EQ(Manager()->Play(SOUND_ID::NAR_MSNCLEAR, false, 0.f)->Volume(), 0.7f);
  SoundObject* music = Manager()->PlayBGM(SOUND_ID::BGM_LOBBY);
  // The class volume is where the fade-in ends, not where it starts: with a setting of 20 the
  // music rises from near 0 to 0.2.
  EXPECT_LT(music->Volume(), 0.01f) << "music comes in from silence";
  Run(8.f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.2f);
}

TEST_F(SoundManagerTest, SettingsAreClampedAndZeroIsSilence) {
  struct Case {
    float setting;
    float volume;
  } cases[] = {{0.f, 0.f}, {-20.f, 0.f}, {55.f, 0.55f}, {100.f, 1.f}, {250.f, 1.f}};
  // Settings run from 0 to 100 and volumes from 0 to 1. 55 gives 0.55, while -20 is held at 0 and
  // 250 at 100. The same sound is played each time, so a reused player must take the new volume
  // too.
  for (const Case& c : cases) {
    SoundManager::SetVolume(VOLUME_TYPE::SFX, c.setting);
    SoundObject* obj = Manager()->Play(SOUND_ID::SFX_COIN_DROP, false, 0.f);
    EXPECT_FLOAT_EQ(obj->Volume(), c.volume) << c.setting;
  }
}

TEST_F(SoundManagerTest, ResetVolumeReachesWhatIsPlayingAndLaterSoundsReadTheNewSetting) {
  SoundObject* early = Manager()->Play(SOUND_ID::SFX_BOSS_WIN, false, 0.f);
  SoundManager::SetVolume(VOLUME_TYPE::SFX, 30.f);
  EXPECT_FLOAT_EQ(early->Volume(), 1.f) << "nothing changes before ResetVolume";
  // SetVolume only stores the setting. ResetVolume is what carries it to players that are already
  // sounding; new ones read it when they start.
  Manager()->ResetVolume();
  EXPECT_FLOAT_EQ(early->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(Manager()->Play(SOUND_ID::SFX_BOSS_LOSE, false, 0.f)->Volume(), 0.3f);
}

TEST_F(SoundManagerTest, MusicVolumeChangedDuringItsFadeInEndsAtTheNewLevel) {
  SoundObject* music = Manager()->PlayBGM(SOUND_ID::BGM_GAME);
  Run(2.f);
  SoundManager::SetVolume(VOLUME_TYPE::BGM, 50.f);
  // Comes 2 s into a fade-in of about 6.5 s. The fade must aim for the new 0.5 from here on; with
  // its old target it would end at 1.
  Manager()->ResetVolume();
  Run(7.f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
}

TEST_F(SoundManagerTest, AVolumeProviderIsAskedAtPlayTime) {
  float stored = 25.f;
  // The lambda refers to the local variable, so the change from 25 to 80 is heard on the next Play
  // without setting the provider again.
  SoundManager::SetVolumeProvider([&stored](VOLUME_TYPE i_type) { return i_type == VOLUME_TYPE::SFX ? stored : 100.f; });
  EXPECT_FLOAT_EQ(Manager()->Play(SOUND_ID::SFX_GEM_PICKUP, false, 0.f)->Volume(), 0.25f);
  stored = 80.f;
  EXPECT_FLOAT_EQ(Manager()->Play(SOUND_ID::SFX_GEM_PICKUP, false, 0.f)->Volume(), 0.8f);
  // The provider holds a reference to stored, so it is taken out before that variable goes out of
  // scope.
  SoundManager::SetVolumeProvider(nullptr);
}

TEST_F(SoundManagerTest, AFadeOfAStoppedPlayerDoesNotFollowItIntoItsNextSound) {
  SoundObject* obj = Manager()->Play(SOUND_ID::SFX_MAP_TRANSITION, true, 0.f);
  Manager()->FadeOut(SOUND_ID::SFX_MAP_TRANSITION);
  Run(1.f);
  // Stop comes in the middle of the fade-out. The same player is then reused, and a fade that was
  // still running would have lowered its volume within the next 2 s.
  obj->Stop();
  SoundObject* reused = Manager()->Play(SOUND_ID::SFX_MAP_TRANSITION, true, 0.f);
  ASSERT_EQ(reused, obj);
  Run(2.f);
  EXPECT_FLOAT_EQ(reused->Volume(), 1.f);
  EXPECT_TRUE(reused->IsPlaying());
}

TEST_F(SoundManagerTest, RockSoundsAreFoundByMaterialName) {
  struct Case {
    const char* material;
    bool critical;
    SOUND_ID hit;
    SOUND_ID crush;
  } cases[] = {{"WOOD", false, SOUND_ID::SFX_WOOD_HITNORM, SOUND_ID::SFX_WOOD_CRUSH},
               {"METAL", true, SOUND_ID::SFX_METAL_HITCRI, SOUND_ID::SFX_METAL_CRUSH},
               {"PLASTIC", false, SOUND_ID::SFX_PLASTIC_HITNORM, SOUND_ID::SFX_PLASTIC_CRUSH},
               {"DEFAULT", true, SOUND_ID::SFX_DEFAULT_HITCRI, SOUND_ID::SFX_DEFAULT_CRUSH},
               {"STONE", false, SOUND_ID::SFX_STONE_HITNORM, SOUND_ID::SFX_STONE_CRUSH},
               {"GLASS", true, SOUND_ID::SFX_GLASS_HITCRI, SOUND_ID::SFX_GLASS_CRUSH}};
  for (const Case& c : cases) {
    SoundObject* hit = Manager()->PlayRockHit(c.material, c.critical);
    // Crushing has one sound per material, while a hit has two, picked by the critical flag.
    SoundObject* crush = Manager()->PlayRockCrush(c.material);
    ASSERT_NE(hit, nullptr) << c.material;
    ASSERT_NE(crush, nullptr) << c.material;
    EXPECT_EQ(hit->_info->_id, static_cast<int>(c.hit)) << c.material;
    EXPECT_EQ(crush->_info->_id, static_cast<int>(c.crush)) << c.material;
  }
  EXPECT_EQ(Manager()->PlayRockHit("RUBBER", false), nullptr);
}

TEST_F(SoundManagerTest, PlayerWithoutAnAudioSourceIgnoresVolumeAndReportsZero) {
  // Replaces the player prefab with a bare node that has no audio source, to show that the
  // player's methods cope without one. It has to happen before the first Play, which makes the
  // player from the prefab.
  engine::Prefabs::Register(SoundObject::kPrefabPath, [](engine::Node* i_parent) {
    return engine::World::Current().CreateNode("bare", i_parent);
  });
  SoundObject* obj = Manager()->Play(SOUND_ID::SFX_ITEM_DROP, false, 0.f);
  ASSERT_NE(obj, nullptr);
  obj->SetVolume(0.7f);
  obj->SetLoop(true);
  EXPECT_EQ(obj->Volume(), 0.f);
  EXPECT_FALSE(obj->IsPlaying());
  obj->FadeIn(1.f);
  EXPECT_FALSE(obj->IsFadeIn());
  // Prefab registrations are shared by the whole program, so the normal player is put back for
  // later tests.
  engine::Prefabs::Clear();
  SoundObject::RegisterPrefab();
}

TEST_F(SoundManagerTest, UnknownIdPlaysNothingAndIsReportedOnce) {
  engine::LogCapture log;
  const auto unknown = static_cast<SOUND_ID>(999);
  EXPECT_EQ(Manager()->Play(unknown, false, 0.f), nullptr);
  EXPECT_EQ(Manager()->Play(unknown, false, 0.f), nullptr);
  EXPECT_EQ(Manager()->PlayBGM(unknown), nullptr);
  Manager()->FadeOut(unknown);
  // Four calls with the same unknown id, through Play, PlayBGM and FadeOut, share a single
  // warning. This keeps a sound asked for again and again from flooding the log.
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);
  EXPECT_TRUE(log.Contains("999"));
  EXPECT_EQ(Manager()->Play(SOUND_ID::NONE, false, 0.f), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u) << "NONE is silence, not an error";
}

// Tables of its own in a temporary asset folder.
class SoundTableTest : public SoundManagerTest {
 protected:
  // Call it before the first Manager() in the test, since the table is read then and a later
  // change of folder would come too late.
  void UseTable(const char* i_text) {
    std::filesystem::create_directories(dataDir() / "assets/Tables");
    std::ofstream(dataDir() / "assets/Tables/SoundInfo.tsv") << i_text;
    engine::SetAssetDir(dataDir() / "assets");
  }
};

TEST_F(SoundTableTest, BadRowsAreLeftOutWithAnErrorEach) {
  // One good row and four bad ones: 5 names no recipe, 6 has an unknown volume class, 7 has the
  // right class in the wrong case, and the second 0 repeats an id. For a repeated id the first row
  // stands.
  UseTable(
      "_id,[int]\t_resPath\t_volumeTypeStr\n"
      "0\tSound/UI/BtnClick\tSFX\n"
      "5\tSound/NoSuchRecipe\tSFX\n"
      "6\tSound/UI/Upgrade\tLOUD\n"
      "7\tSound/UI/Upgrade\tsfx\n"
      "0\tSound/UI/Upgrade\tSFX\n");
  engine::LogCapture log;
  SoundManager* manager = Manager();
  EXPECT_EQ(manager->GetInfo(SOUND_ID::SFX_BTNCLICK)->_resPath, "Sound/UI/BtnClick");
  EXPECT_EQ(manager->GetInfo(SOUND_ID::SFX_COIN_DROP), nullptr);
  EXPECT_EQ(manager->GetInfo(SOUND_ID::SFX_GEM_PICKUP), nullptr);
  EXPECT_EQ(manager->GetInfo(SOUND_ID::SFX_UPGRADE), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Sound/NoSuchRecipe"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "LOUD"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "appears twice"));
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 4u);
  EXPECT_TRUE(log.Contains("SoundInfoManager List : 1"));
  // An id whose row was left out behaves like an unknown one: Play gives null and the game goes
  // on.
  EXPECT_EQ(manager->Play(SOUND_ID::SFX_COIN_DROP, false, 0.f), nullptr);
}

TEST_F(SoundTableTest, MissingTableLeavesTheGameSilent) {
  // The asset folder now points at a place where no table was written. The manager must still be
  // created, with no rows, so that callers get null players instead of a null manager.
  engine::SetAssetDir(dataDir());
  engine::LogCapture log;
  SoundManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Tables/SoundInfo"));
  EXPECT_EQ(manager->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f), nullptr);
  EXPECT_EQ(manager->PlayBGM(SOUND_ID::BGM_LOBBY), nullptr);
}

}  // namespace
}  // namespace rb
