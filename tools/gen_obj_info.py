#!/usr/bin/env python3
"""Writes assets/Tables/ObjInfo.tsv and the rock names of assets/Localization/terms.tsv.

Ids 0-51 are the ordinary rocks (an area without a boss picks one of them at random);
ids from 52 on are the bosses that boss areas name in their _idBoss column.

The rock rows are rewritten from the lists below. In terms.tsv only the
"Object/OBJNAME_<id>" rows are ours: existing ones are updated in place, missing ones
are appended, every other row stays exactly as it is.

Usage: tools/gen_obj_info.py [--check]   (--check: exit 1 when a file would change)
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "assets" / "Tables" / "ObjInfo.tsv"
TERMS = ROOT / "assets" / "Localization" / "terms.tsv"

MATERIALS = ("DEFAULT", "STONE", "WOOD", "METAL", "PLASTIC", "GLASS")

# Model: the shape drawn for the rock ("Prefabs\Obj\" + name). Break scale and force:
# how big the fragments are and how hard they fly. Y: the model's lift in its holder.
# (model, material, breakScale, explosionForce, localYPos, English, Korean)
ORDINARY = [
    ("Rock01", "STONE", 0.10, 50, 0.0, "Grey Rock", "회색 바위"),
    ("Rock01", "STONE", 0.12, 55, 0.0, "Mossy Rock", "이끼 낀 바위"),
    ("Rock02", "STONE", 0.09, 60, 0.0, "Jagged Rock", "뾰족 바위"),
    ("Crate01", "WOOD", 0.14, 45, 0.1, "Wooden Crate", "나무 상자"),
    ("Barrel", "WOOD", 0.12, 50, 0.2, "Oak Barrel", "참나무 술통"),
    ("Vase", "DEFAULT", 0.08, 40, 0.25, "Clay Vase", "흙 항아리"),
    ("Tire", "PLASTIC", 0.15, 65, 0.0, "Old Tire", "낡은 타이어"),
    ("Bottle", "GLASS", 0.06, 70, 0.3, "Giant Bottle", "거대한 병"),
    ("Boulder", "STONE", 0.13, 60, 0.0, "Boulder", "큰 바윗돌"),
    ("Log", "WOOD", 0.16, 40, 0.0, "Fallen Log", "쓰러진 통나무"),
    ("Safe", "METAL", 0.11, 80, 0.1, "Iron Safe", "철제 금고"),
    ("Pumpkin", "DEFAULT", 0.10, 45, 0.1, "Big Pumpkin", "큰 호박"),
    ("Crystal", "GLASS", 0.07, 75, 0.3, "Blue Crystal", "푸른 수정"),
    ("Statue", "STONE", 0.10, 55, 0.4, "Stone Statue", "돌 조각상"),
    ("GiftBox", "PLASTIC", 0.13, 50, 0.1, "Gift Box", "선물 상자"),
    ("OilDrum", "METAL", 0.12, 85, 0.2, "Oil Drum", "기름통"),
    ("Snowman", "DEFAULT", 0.09, 35, 0.3, "Snowman", "눈사람"),
    ("Cabinet", "WOOD", 0.15, 50, 0.3, "Old Cabinet", "낡은 찬장"),
    ("Anvil", "METAL", 0.10, 90, 0.0, "Anvil", "모루"),
    ("IceBlock", "GLASS", 0.08, 60, 0.1, "Ice Block", "얼음 덩어리"),
    ("Cactus", "DEFAULT", 0.09, 45, 0.35, "Cactus", "선인장"),
    ("Mailbox", "METAL", 0.10, 70, 0.4, "Mailbox", "우체통"),
    ("Television", "PLASTIC", 0.11, 60, 0.2, "Old Television", "옛날 텔레비전"),
    ("Aquarium", "GLASS", 0.06, 65, 0.2, "Fish Tank", "어항"),
    ("PiggyBank", "DEFAULT", 0.08, 55, 0.15, "Piggy Bank", "돼지 저금통"),
    ("Crate02", "WOOD", 0.14, 50, 0.1, "Fruit Crate", "과일 상자"),
    ("Rock02", "STONE", 0.11, 65, 0.0, "Flint Rock", "부싯돌 바위"),
    ("Barrel", "WOOD", 0.13, 55, 0.2, "Powder Keg", "화약통"),
    ("Vase", "DEFAULT", 0.07, 45, 0.25, "Painted Urn", "그림 항아리"),
    ("Tire", "PLASTIC", 0.16, 70, 0.0, "Tractor Tire", "트랙터 타이어"),
    ("Bottle", "GLASS", 0.06, 75, 0.3, "Message Bottle", "편지 병"),
    ("Boulder", "STONE", 0.14, 65, 0.0, "Granite Boulder", "화강암 바윗돌"),
    ("Log", "WOOD", 0.17, 45, 0.0, "Birch Log", "자작나무 통나무"),
    ("Safe", "METAL", 0.12, 85, 0.1, "Bank Safe", "은행 금고"),
    ("Pumpkin", "DEFAULT", 0.11, 50, 0.1, "Jack-o'-Lantern", "호박 등불"),
    ("Crystal", "GLASS", 0.07, 80, 0.3, "Rose Crystal", "분홍 수정"),
    ("Statue", "STONE", 0.11, 60, 0.4, "Lion Statue", "사자 석상"),
    ("GiftBox", "PLASTIC", 0.14, 55, 0.1, "Toy Chest", "장난감 상자"),
    ("OilDrum", "METAL", 0.13, 90, 0.2, "Rusty Drum", "녹슨 드럼통"),
    ("Snowman", "DEFAULT", 0.10, 40, 0.3, "Grumpy Snowman", "심술 눈사람"),
    ("Cabinet", "WOOD", 0.16, 55, 0.3, "Bookcase", "책장"),
    ("Anvil", "METAL", 0.11, 95, 0.0, "Smith's Anvil", "대장간 모루"),
    ("IceBlock", "GLASS", 0.09, 65, 0.1, "Frozen Block", "꽁꽁 언 얼음"),
    ("Cactus", "DEFAULT", 0.10, 50, 0.35, "Barrel Cactus", "공 선인장"),
    ("Mailbox", "METAL", 0.11, 75, 0.4, "Red Postbox", "빨간 우체통"),
    ("Television", "PLASTIC", 0.12, 65, 0.2, "Arcade Screen", "오락실 화면"),
    ("Aquarium", "GLASS", 0.07, 70, 0.2, "Terrarium", "유리 화분"),
    ("PiggyBank", "DEFAULT", 0.09, 60, 0.15, "Golden Piggy", "황금 돼지"),
    ("Rock01", "STONE", 0.12, 60, 0.0, "Lava Rock", "용암 바위"),
    ("Crate01", "WOOD", 0.15, 55, 0.1, "Cargo Crate", "화물 상자"),
    ("Robot", "METAL", 0.10, 80, 0.3, "Tin Robot", "양철 로봇"),
    ("Robot", "PLASTIC", 0.11, 70, 0.3, "Toy Robot", "장난감 로봇"),
]

# Bosses: big, tough, and shaken harder when they burst.
BOSSES = [
    ("BossGolem", "STONE", 0.25, 160, 0.5, "Stone Golem", "돌 골렘"),
    ("BossMoai", "STONE", 0.28, 150, 0.6, "Moai Head", "모아이 석상"),
    ("BossTotem", "WOOD", 0.24, 140, 0.8, "Ancient Totem", "고대 토템"),
    ("BossVault", "METAL", 0.22, 200, 0.4, "Iron Vault", "강철 금고실"),
    ("BossChest", "WOOD", 0.26, 150, 0.3, "Treasure Chest", "보물 상자"),
    ("BossCrystal", "GLASS", 0.20, 220, 0.7, "Crystal Heart", "수정 심장"),
    ("BossBoiler", "METAL", 0.24, 210, 0.5, "Steam Boiler", "증기 보일러"),
    ("BossDino", "PLASTIC", 0.27, 170, 0.6, "Toy Dinosaur", "장난감 공룡"),
    ("BossSphinx", "STONE", 0.30, 180, 0.5, "Sphinx", "스핑크스"),
    ("BossShip", "WOOD", 0.28, 160, 0.4, "Ghost Ship", "유령선"),
    ("BossIceberg", "GLASS", 0.26, 190, 0.3, "Iceberg", "빙산"),
    ("BossRobot", "METAL", 0.23, 230, 0.7, "Giant Robot", "거대 로봇"),
    ("BossMeteor", "STONE", 0.32, 250, 0.4, "Meteorite", "운석"),
    ("BossGumball", "GLASS", 0.21, 180, 0.6, "Gumball Machine", "뽑기 기계"),
    ("BossBell", "METAL", 0.25, 200, 0.8, "Temple Bell", "범종"),
    ("BossPumpkin", "DEFAULT", 0.29, 150, 0.5, "Pumpkin King", "호박 대왕"),
    ("BossArcade", "PLASTIC", 0.24, 170, 0.7, "Arcade Cabinet", "오락기"),
    ("BossEgg", "DEFAULT", 0.27, 190, 0.5, "Dragon Egg", "용의 알"),
    ("BossLighthouse", "STONE", 0.26, 210, 0.9, "Lighthouse", "등대"),
    ("BossIdol", "METAL", 0.22, 240, 0.6, "Golden Idol", "황금 우상"),
    ("BossTitan", "STONE", 0.33, 260, 0.6, "Obsidian Titan", "흑요석 거인"),
    ("BossFortress", "STONE", 0.35, 280, 0.5, "Sky Fortress", "하늘 요새"),
]

HEADER = ["_id,[int]", "_name", "_exp,[float]", "_breakScale,[float]",
          "_explosionForce,[float]", "_localYPos,[float]", "_prefPath", "_materialStr"]


def rows():
    for idx, row in enumerate(ORDINARY + BOSSES):
        yield (idx,) + row


def fmt(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text or "0"


def table_text():
    lines = ["\t".join(HEADER)]
    for idx, model, material, scale, force, lift, english, _ in rows():
        assert material in MATERIALS, material
        lines.append("\t".join([str(idx), english, "3", fmt(scale), fmt(force), fmt(lift), model, material]))
    return "\n".join(lines) + "\n"


def terms_text(old):
    ours = {f"Object/OBJNAME_{idx}": (english, korean) for idx, _, _, _, _, _, english, korean in rows()}
    out = []
    seen = set()
    for line in old.splitlines():
        term = line.split("\t", 1)[0]
        if term in ours:
            english, korean = ours[term]
            out.append(f"{term}\t{english}\t{korean}")
            seen.add(term)
        else:
            out.append(line)
    for term, (english, korean) in ours.items():
        if term not in seen:
            out.append(f"{term}\t{english}\t{korean}")
    return "\n".join(out) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    assert len(ORDINARY) == 52, len(ORDINARY)
    assert {m for _, m, *_ in ORDINARY} == set(MATERIALS)
    wanted = {TABLE: table_text()}
    if TERMS.exists():
        wanted[TERMS] = terms_text(TERMS.read_text(encoding="utf-8"))
    else:
        print(f"{TERMS.relative_to(ROOT)} not there yet: rock names skipped", file=sys.stderr)
    changed = False
    for path, text in wanted.items():
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        changed = True
        if check:
            print(f"{path.relative_to(ROOT)} is out of date", file=sys.stderr)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
            print(f"wrote {path.relative_to(ROOT)}")
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
