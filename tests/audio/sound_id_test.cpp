// Sound ids by name: the rock sounds and the exported files depend on the names.
#include <gtest/gtest.h>

#include <set>

#include "audio/sound_id.hpp"
#include "audio/sound_info.hpp"

namespace rb {
namespace {

// These tests go through the id list and the lookup functions both ways, from id to name and back,
// and from a rock material to its sounds. Lookups are exact, including case and trailing spaces,
// and a failed one gives an empty optional rather than a default sound.
TEST(SoundIdTest, EveryNameRoundTrips) {
  std::set<int> values;
  for (SOUND_ID id : AllSoundIds()) {
    std::string_view name = ToString(id);
    ASSERT_FALSE(name.empty()) << static_cast<int>(id);
    EXPECT_EQ(ParseSoundId(name), id) << name;
    EXPECT_TRUE(values.insert(static_cast<int>(id)).second) << name;
  }
  EXPECT_EQ(AllSoundIds().size(), 75u);
  EXPECT_EQ(ParseSoundId("NONE"), SOUND_ID::NONE);
}

TEST(SoundIdTest, OnlyExactNamesParse) {
  for (const char* bad : {"", "sfx_btnclick", "SFX_BTNCLICK ", "SFX_", "BGM_LOBBY2"}) {
    EXPECT_EQ(ParseSoundId(bad), std::nullopt) << bad;
    // Holds a real id beforehand, so a failed Parse that wrote to its output would be noticed.
    SOUND_ID kept = SOUND_ID::BGM_GAME;
    EXPECT_FALSE(Parse(bad, kept));
    EXPECT_EQ(kept, SOUND_ID::BGM_GAME);
  }
  // The id values have gaps; 3 names no sound.
  EXPECT_EQ(ToString(static_cast<SOUND_ID>(3)), "");
}

TEST(SoundIdTest, EveryRockMaterialHasItsThreeSounds) {
  for (const char* material : {"WOOD", "METAL", "PLASTIC", "DEFAULT", "STONE", "GLASS"}) {
    EXPECT_TRUE(RockHitSound(material, false)) << material;
    EXPECT_TRUE(RockHitSound(material, true)) << material;
    EXPECT_TRUE(RockCrushSound(material)) << material;
    // A critical hit must not fall back to the normal sound.
    EXPECT_NE(RockHitSound(material, false), RockHitSound(material, true));
  }
  EXPECT_EQ(RockHitSound("wood", false), std::nullopt);
  EXPECT_EQ(RockCrushSound(""), std::nullopt);
}

TEST(SoundIdTest, VolumeClassNamesMatchExactly) {
  EXPECT_EQ(ParseSoundType("SFX"), SoundInfo::TYPE::SFX);
  EXPECT_EQ(ParseSoundType("BGM"), SoundInfo::TYPE::BGM);
  EXPECT_EQ(ParseSoundType("VCE"), SoundInfo::TYPE::VCE);
  EXPECT_EQ(ParseSoundType("Sfx"), std::nullopt);
  EXPECT_EQ(ParseSoundType(""), std::nullopt);
}

}  // namespace
}  // namespace rb
