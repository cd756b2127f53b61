#!/usr/bin/env python3
"""Writes assets/Tables/MissionInfo.tsv, the chain of areas.

1500 areas in chapters (the second and third 500 laps through the far and outer sides of the
same lands, so that a week of fast tapping does not reach the end); each chapter has one backdrop (BackInfo id),
one floor material and a theme of rocks and bosses. Every fifth area (ids 4, 9, 14 ...) is a boss area: its only
rock is the boss, named by _idBoss (a boss kind of ObjInfo, ids 52 and up). Ordinary areas
ask for a quota of rocks that starts short, grows slowly through the first hundred areas and
then falls again: every rebirth walks the road back, so the areas past the first walls ask
only a handful of rocks. The map pins wind upward.

The ObjInfo and BackInfo ids used here are checked against those tables.

Usage: tools/gen_mission_info.py [--check]   (--check: exit 1 when the file would change)
"""
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "assets" / "Tables" / "MissionInfo.tsv"
OBJ_TABLE = ROOT / "assets" / "Tables" / "ObjInfo.tsv"
BACK_TABLE = ROOT / "assets" / "Tables" / "BackInfo.tsv"

AREA_COUNT = 1500
# Past the last chapter the road goes round twice more, through the far and outer sides of every land.
LAPS = [("", ""), ("Far ", " Out here the rocks are older and harder."),
        ("Outer ", " Beyond the far lands even the pebbles fight back.")]
BOSS_EVERY = 5
FIRST_BOSS_KIND = 52

# (backdrop id, areas, floor material, places, rock kinds, bosses, blurb)
# Places name the stretches of five areas; bosses are taken in turn, the last one closes
# the chapter.
CHAPTERS = [
    (0, 25, "Grass", ["Meadow Gate", "Clover Field", "Windmill Road", "Sheep Hill", "Sunflower Farm"],
     [0, 1, 3, 4, 5, 8, 9, 11, 24, 25], [67, 56, 52],
     "Soft grass and stubborn stones. A good place to warm up your fists."),
    (1, 30, "ForestMoss", ["Mossy Trail", "Woodcutter Camp", "Owl Hollow", "Fern Glade", "Old Oak", "Hunter Lodge"],
     [1, 3, 4, 9, 17, 25, 32, 40, 49, 0], [54, 67, 52],
     "Tall trees hide logs, crates and moss-covered rocks."),
    (2, 30, "Sand", ["Palm Shore", "Shell Cove", "Harbour Pier", "Tide Pools", "Smugglers Bay", "Coral Point"],
     [7, 23, 30, 3, 49, 4, 6, 29, 46, 8], [61, 56, 70],
     "Bottles and crates wash ashore with every tide."),
    (3, 35, "DesertSand", ["Dune Sea", "Cactus Flats", "Caravan Rest", "Dry Well", "Mirage Oasis", "Sun Road",
                           "Buried Market"],
     [20, 43, 5, 28, 8, 26, 31, 13, 21, 15], [60, 71, 64],
     "Heat shimmers over the dunes. Mind the cacti."),
    (4, 35, "RedRock", ["Canyon Mouth", "Rust Bridge", "Echo Gorge", "Miner Camp", "Eagle Ledge", "Rail Yard",
                        "Dust Mesa"],
     [2, 8, 26, 31, 15, 18, 38, 41, 10, 13], [53, 64, 52],
     "Red walls, old mines and rusty drums left by the miners."),
    (5, 35, "Snow", ["Frost Gate", "Pine Slope", "Igloo Camp", "Frozen Lake", "Yeti Pass", "Cold Summit",
                     "Blizzard Road"],
     [16, 19, 39, 42, 12, 0, 32, 14, 24, 35], [62, 66, 57],
     "Snowmen and ice blocks stand between you and the summit."),
    (6, 35, "CaveStone", ["Cave Mouth", "Glow Tunnel", "Bat Roost", "Crystal Vein", "Underground River",
                          "Deep Vault", "Gem Chamber"],
     [12, 35, 19, 42, 48, 10, 33, 2, 31, 46], [57, 55, 69],
     "Crystals glitter in the dark. They shatter nicely."),
    (7, 35, "SwampMud", ["Misty Bank", "Frog Pond", "Sunken Hut", "Reed Maze", "Witch Cabin", "Fog Marsh",
                         "Bog Bridge"],
     [9, 32, 11, 34, 46, 23, 28, 5, 6, 29], [54, 61, 67],
     "Fog rolls over the marsh. Something big waits in the mud."),
    (8, 35, "Petals", ["Blossom Path", "Tea House", "Lantern Street", "Koi Garden", "Festival Square",
                       "Paper Gate", "Petal Hill"],
     [14, 37, 24, 47, 5, 28, 7, 30, 51, 22], [66, 65, 59],
     "Cherry blossoms fall on gift boxes and toy chests."),
    (9, 40, "TempleTiles", ["Temple Steps", "Statue Hall", "Bell Tower", "Hidden Shrine", "Treasure Room",
                            "Pillar Court", "Sacred Pool", "Idol Gate"],
     [13, 36, 28, 5, 47, 24, 18, 41, 10, 33], [71, 66, 53],
     "Ancient statues guard the temple. Take their gold."),
    (10, 40, "Asphalt", ["Neon Street", "Subway Station", "Arcade Row", "Parking Deck", "Rooftops",
                         "Scrap Yard", "Bank Plaza", "Factory Gate"],
     [21, 44, 22, 45, 50, 51, 33, 10, 15, 38], [68, 63, 58, 65, 55],
     "The city never sleeps. Neither do its robots."),
    (11, 40, "Lava", ["Ash Field", "Magma Creek", "Smoke Vent", "Obsidian Road", "Fire Gate", "Ember Cave",
                      "Caldera Rim", "Dragon Nest"],
     [48, 26, 31, 2, 8, 18, 41, 27, 15, 38], [69, 64, 72],
     "The ground glows. Lava rocks hit back hard."),
    (12, 40, "Coral", ["Drowned Gate", "Kelp Forest", "Wreck Deck", "Pearl Hall", "Coral Throne",
                       "Abyss Stairs", "Tide Temple", "Sunken Market"],
     [7, 23, 30, 46, 12, 35, 13, 36, 49, 3], [61, 71, 70],
     "A city under the waves, full of bottles and broken statues."),
    (13, 45, "Moon", ["Launch Pad", "Crater Field", "Asteroid Belt", "Comet Trail", "Space Dock",
                      "Nebula Road", "Star Gate", "Dark Orbit", "Last Frontier"],
     [48, 50, 51, 12, 35, 42, 31, 33, 45, 22], [64, 63, 72, 73],
     "Beyond the sky, the hardest rocks of all."),
]

HEADER = ["_id,[int]", "_name", "_xPos,[float]", "_yPos,[float]", "_bossRate,[float]", "_enemyMax,[int]",
          "_info", "EnemyList", "_idBoss,[int]", "_idBack,[int]", "_floorMaterial"]

ROMAN = ["I", "II", "III", "IV"]

# The first quotas are short so the first areas pass quickly; then one more rock every 8 areas
# up to the peak, then one fewer every QUOTA_FALL_AREAS down to QUOTA_MIN.
EARLY_QUOTAS = [5, 6, 8, 8]
QUOTA_BASE = 12
QUOTA_STEP_AREAS = 8
QUOTA_PEAK_AREA = 100
QUOTA_FALL_AREAS = 8
QUOTA_MIN = 3


def read_ids(path):
    ids = {}
    for line in path.read_text(encoding="utf-8").splitlines()[1:]:
        cells = line.split("\t")
        if cells and cells[0].strip():
            ids[int(cells[0])] = cells[1] if len(cells) > 1 else ""
    return ids


def quota(area_id):
    if area_id < len(EARLY_QUOTAS):
        return EARLY_QUOTAS[area_id]
    if area_id < QUOTA_PEAK_AREA:
        return QUOTA_BASE + area_id // QUOTA_STEP_AREAS
    # A rebirth walks these again: a short quota makes the walk back to the last best quick.
    peak = QUOTA_BASE + QUOTA_PEAK_AREA // QUOTA_STEP_AREAS
    return max(QUOTA_MIN, peak - (area_id - QUOTA_PEAK_AREA) // QUOTA_FALL_AREAS)


CHAPTER_END_RATE = 1.25
LATE_BOSS_FROM = 100
LATE_BOSS_FULL = 200
LATE_BOSS_RATE = 20.0


def boss_rate(area_id, is_chapter_end):
    # Gentle first bosses; a chapter's last boss is tougher.
    if area_id < 10:
        rate = 5.0
    elif area_id < 30:
        rate = 7.0
    elif area_id < LATE_BOSS_FROM:
        rate = 8.0
    else:
        # Past the first walls a boss is the gate and the rocks before it fall fast: a new run
        # walks back to the last wall quickly and the boss it failed is what its rebirth buys.
        share = min(1.0, (area_id - LATE_BOSS_FROM) / (LATE_BOSS_FULL - LATE_BOSS_FROM))
        rate = 8.0 + (LATE_BOSS_RATE - 8.0) * share
    return rate * CHAPTER_END_RATE if is_chapter_end else rate


def pin(area_id):
    # A path winding up the map, one wave per ten areas.
    x = 240.0 * math.sin(area_id * 2.0 * math.pi / 10.0)
    y = 120.0 + 130.0 * area_id
    return x, y


def fmt(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def rows(objs, backs):
    out = []
    area_id = 0
    for (prefix, suffix), (back_id, length, floor, places, kinds, bosses, blurb) in (
            (lap, chapter) for lap in LAPS for chapter in CHAPTERS):
        assert back_id in backs, f"BackInfo has no id {back_id}"
        assert length % BOSS_EVERY == 0, length
        for kind in kinds:
            assert kind in objs and kind < FIRST_BOSS_KIND, f"ObjInfo has no ordinary rock {kind}"
        for boss in bosses:
            assert boss in objs and boss >= FIRST_BOSS_KIND, f"ObjInfo has no boss {boss}"
        stretches = length // BOSS_EVERY
        for stretch in range(stretches):
            place = prefix + places[stretch % len(places)]
            is_chapter_end = stretch == stretches - 1
            boss = bosses[-1] if is_chapter_end else bosses[stretch % (len(bosses) - 1 or 1)]
            for step in range(BOSS_EVERY):
                x, y = pin(area_id)
                if step < BOSS_EVERY - 1:
                    name = f"{place} {ROMAN[step]}"
                    info = blurb + suffix
                    cells = [name, fmt(x), fmt(y), fmt(10.0), str(quota(area_id)), info,
                             ",".join(str(k) for k in kinds), "-1"]
                else:
                    boss_name = objs[boss]
                    name = f"{place}: {boss_name}"
                    if is_chapter_end:
                        info = f"The {boss_name} rules this land. Smash it in 30 seconds to move on!"
                    else:
                        info = f"A {boss_name} blocks the road. Smash it in 30 seconds!"
                    cells = [name, fmt(x), fmt(y), fmt(boss_rate(area_id, is_chapter_end)), "1", info,
                             str(boss), str(boss)]
                out.append([str(area_id)] + cells + [str(back_id), floor])
                area_id += 1
    assert area_id == AREA_COUNT, area_id
    return out


def table_text():
    objs = read_ids(OBJ_TABLE)
    backs = read_ids(BACK_TABLE)
    lines = ["\t".join(HEADER)]
    for row in rows(objs, backs):
        assert all("\t" not in cell and "\n" not in cell for cell in row)
        lines.append("\t".join(row))
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    text = table_text()
    old = TABLE.read_text(encoding="utf-8") if TABLE.exists() else None
    if old == text:
        return 0
    if check:
        print(f"{TABLE.relative_to(ROOT)} is out of date", file=sys.stderr)
        return 1
    TABLE.parent.mkdir(parents=True, exist_ok=True)
    TABLE.write_text(text, encoding="utf-8")
    print(f"wrote {TABLE.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
