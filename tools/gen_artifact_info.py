#!/usr/bin/env python3
"""Writes assets/Tables/ArtifactInfo.tsv and appends the artifact terms to terms.tsv.

54 artifacts, each a one-time gold purchase that raises one mercenary's DPS:
  - ids 0-35, "I": every mercenary doubles its DPS once it is shown at level 25;
  - ids 36-47, "II": every third mercenary triples its DPS again at level 75;
  - ids 48-53: skill milestones (Iron Fist 10/25/50/100, Treasure Sense 10, Fast Learner 20)
    add +50 % .. +100 % to the early and middle mercenaries.
The price follows the mercenary's own level price at the unlock level (slope x 1.07^L):
about 15 of its levels for "I", 30 for "II" and 10 for the skill ones, so an artifact is
always the better buy than the next few levels once it shows up, but never free. Table
order matters (ADD after MUL): the skill artifacts come last so they add to the doubled rate.

Usage: tools/gen_artifact_info.py [--check]   (--check: exit 1 when a file would change)
"""
import csv
import math
import sys

from term_rows import ROOT, append_terms, write_table

TABLE = ROOT / "assets" / "Tables" / "ArtifactInfo.tsv"
MERC_TABLE = ROOT / "assets" / "Tables" / "MercInfo.tsv"

HEADER = ["_id,[int]", "_name", "_nameTag", "_desc", "_isEnable,[bool]", "_idTarget,[int]",
          "_idActiveTarget,[int]", "activeTypeStr", "activeValueStr", "targetTypeStr", "upgradeTypeStr",
          "upgrdeValueStr", "priceStr", "_iconPath"]

PRICE_EXP = 1.07

# (English, Korean) artifact name of each mercenary, by mercenary id.
MERC_ARTIFACTS = [
    ("Sparrow Feather", "참새 깃털"), ("Boxing Tape", "복싱 테이프"), ("Catnip Pouch", "개박하 주머니"),
    ("Miner's Lamp", "광부의 램프"), ("Black Belt", "검은 띠"), ("Granny's Cane Tip", "할머니 지팡이 끝"),
    ("Sharpening Stone", "숫돌"), ("Anvil Charm", "모루 부적"), ("Salt Bowl", "소금 그릇"),
    ("Bamboo Shoot", "죽순"), ("Dobok Patch", "도복 패치"), ("Drill Bit", "드릴 비트"),
    ("Smoke Bomb", "연막탄"), ("Golem Rune", "골렘 룬"), ("Hard Hat", "안전모"),
    ("Prayer Beads", "염주"), ("Boiler Valve", "보일러 밸브"), ("Frost Wand", "서리 지팡이"),
    ("Ember Scale", "불씨 비늘"), ("Mole Claw", "두더지 발톱"), ("Ronin Sash", "낭인의 띠"),
    ("Detonator", "기폭 장치"), ("Servo Core", "서보 코어"), ("Storm Talon", "폭풍 발톱"),
    ("Magma Heart", "마그마 심장"), ("Focus Lens", "집속 렌즈"), ("Tremor Bell", "진동 종"),
    ("Star Map", "별자리 지도"), ("Quantum Glove", "양자 장갑"), ("Whale Song", "고래의 노래"),
    ("Pocket Watch", "회중시계"), ("Void Collar", "공허의 목걸이"), ("Galaxy Belt", "은하 벨트"),
    ("Nebula Drill", "성운 드릴"), ("Divine Chisel", "신의 정"), ("Master's Tea Cup", "사부의 찻잔"),
]

# Skill milestones: (skill id, shown skill level, target mercenary, ADD value, English, Korean).
SKILL_ARTIFACTS = [
    (0, 10, 1, 0.5, "Iron Fist Medal", "강철 주먹 훈장"),
    (0, 25, 4, 0.5, "Iron Fist Trophy", "강철 주먹 트로피"),
    (0, 50, 9, 0.75, "Iron Fist Crown", "강철 주먹 왕관"),
    (0, 100, 15, 1.0, "Iron Fist Legacy", "강철 주먹의 유산"),
    (30, 10, 6, 1.0, "Treasure Map", "보물 지도"),
    (31, 20, 11, 1.0, "Study Diploma", "학위 증서"),
]


def merc_slopes():
    slopes = {}
    with MERC_TABLE.open(encoding="utf-8") as f:
        reader = csv.reader(f, delimiter="\t")
        header = [cell.split(",")[0] for cell in next(reader)]
        for row in reader:
            if not row or not row[0].strip():
                continue
            cells = dict(zip(header, row))
            slopes[int(cells["_id"])] = float(cells["_priceSlopeStr"].replace(",", ""))
    return slopes


def round_sig(value, digits=3):
    if value <= 0:
        return 0.0
    scale = 10 ** (math.floor(math.log10(value)) - digits + 1)
    return round(value / scale) * scale


def number(value):
    """A plain decimal below 1e15, otherwise scientific: the reader takes both."""
    if value < 1e15:
        return f"{int(round(value))}"
    return f"{value:.3e}"


def rows():
    slopes = merc_slopes()
    out = []
    for merc, (english, korean) in enumerate(MERC_ARTIFACTS):
        price = round_sig(slopes[merc] * PRICE_EXP ** 25 * 15)
        out.append({"id": merc, "key": f"MERC{merc:02d}", "tag": "I", "english": english, "korean": korean,
                    "target": merc, "activeTarget": merc, "activeType": "MERC_LEVEL", "activeValue": 25,
                    "upgrade": "MUL", "value": 2, "price": price})
    for index, merc in enumerate(range(0, 36, 3)):
        english, korean = MERC_ARTIFACTS[merc]
        price = round_sig(slopes[merc] * PRICE_EXP ** 75 * 30)
        out.append({"id": 36 + index, "key": f"MERC{merc:02d}", "tag": "II", "english": english, "korean": korean,
                    "target": merc, "activeTarget": merc, "activeType": "MERC_LEVEL", "activeValue": 75,
                    "upgrade": "MUL", "value": 3, "price": price})
    for index, (skill, level, merc, value, english, korean) in enumerate(SKILL_ARTIFACTS):
        price = round_sig(slopes[merc] * PRICE_EXP ** 25 * 10)
        out.append({"id": 48 + index, "key": f"SKILL{index:02d}", "tag": "", "english": english, "korean": korean,
                    "target": merc, "activeTarget": skill, "activeType": "SKILL_LEVEL", "activeValue": level,
                    "upgrade": "ADD", "value": value, "price": price})
    return out


def table_text():
    lines = ["\t".join(HEADER)]
    for r in rows():
        lines.append("\t".join([
            str(r["id"]), r["key"], r["tag"], r["english"], "True", str(r["target"]), str(r["activeTarget"]),
            r["activeType"], str(r["activeValue"]), "MERC", r["upgrade"], f"{r['value']:g}", number(r["price"]),
            f"Image/Artifact/Artifact{r['id']:02d}",
        ]))
    return "\n".join(lines) + "\n"


def terms():
    seen = {}
    for r in rows():
        seen.setdefault(f"ARTIFACT/ARTIFACTNAME_{r['key']}", (r["english"], r["korean"]))
    return [(term, en, ko) for term, (en, ko) in seen.items()] + [
        ("TEXT_ARTIFACT", "Artifact", "아티팩트"),
        ("TEXT_ARTIFACT_MERCPOWER_ADD", "{0} DPS +{1}%", "{0}의 DPS +{1}%"),
        ("TEXT_ARTIFACT_MERCPOWER_MUL", "{0} DPS x{1}", "{0}의 DPS {1}배"),
    ]


def main():
    check = "--check" in sys.argv[1:]
    changed = write_table(TABLE, table_text(), check)
    changed = append_terms(terms(), check) or changed
    if check and changed:
        print("ArtifactInfo.tsv or terms.tsv is out of date: run tools/gen_artifact_info.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
