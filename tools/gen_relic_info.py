#!/usr/bin/env python3
"""Writes assets/Tables/RelicInfo.tsv and appends the relic names to terms.tsv.

36 relics: every grade (NORMAL .. LEGEND) has one relic of each working buff kind
(power, gold rate, experience rate, critical rate, attack speed, one mercenary's DPS).
Every buff grows with the relic's count (its level, up to 20): a NORMAL gold relic gives
+2 % gold per level (+40 % at 20), a LEGEND one +25 % per level (+500 %). Relics are won on
boss rolls, drawn by grade weight (NORMAL most often, LEGEND rarely); a rebirth takes their
ownership back but keeps the counts, so a relic won again in a later run comes back at its
old level + 1. That makes the later runs noticeably faster.

The mercenary relics aim at mercenaries spread over the roster, so that one of them helps
whatever stage a run is in.

Usage: tools/gen_relic_info.py [--check]   (--check: exit 1 when a file would change)
"""
import sys

from term_rows import ROOT, append_terms, write_table

TABLE = ROOT / "assets" / "Tables" / "RelicInfo.tsv"

HEADER = ["_id,[int]", "_name", "_iconPath", "_gradeStr", "_isActiveStr", "_randNum,[int]", "_level,[int]",
          "_levelMax,[int]", "_exp,[int]", "_typeStr_0", "_idStr_0", "_valueStr_0"]

GRADES = ["NORMAL", "MAGIC", "RARE", "EPIC", "UNIQUE", "LEGEND"]

# Buff value per count, by grade.
VALUES = {
    "ADDPOW": [2, 5, 15, 50, 200, 1000],
    "GOLDRATE": [2, 3, 5, 8, 12, 25],
    "EXPRATE": [2, 3, 5, 8, 12, 25],
    "CRIRATE": [10, 15, 25, 40, 60, 100],
    "ADDATKSPEED": [1, 2, 3, 4, 6, 10],
    "MERCUP_RATE": [10, 15, 25, 40, 60, 100],
}
KINDS = ["ADDPOW", "GOLDRATE", "EXPRATE", "CRIRATE", "ADDATKSPEED", "MERCUP_RATE"]
# Mercenary of each grade's MERCUP_RATE relic.
MERC_TARGETS = [2, 8, 14, 20, 26, 32]

# (English, Korean) per grade and kind.
NAMES = {
    "ADDPOW": [("Pebble Knuckle", "조약돌 너클"), ("Granite Gauntlet", "화강암 건틀릿"), ("Iron Heart", "강철 심장"),
               ("Titan Bracer", "거인의 팔찌"), ("Meteor Core", "운석 핵"), ("Fist of the Old Master", "노사부의 주먹")],
    "GOLDRATE": [("Lucky Coin", "행운의 동전"), ("Merchant's Purse", "상인의 지갑"), ("Golden Scarab", "황금 풍뎅이"),
                 ("Dragon Hoard Key", "용의 보물 열쇠"), ("King's Ledger", "왕의 장부"), ("Midas Touch", "미다스의 손")],
    "EXPRATE": [("Worn Notebook", "낡은 공책"), ("Owl Feather", "부엉이 깃털"), ("Sage's Scroll", "현자의 두루마리"),
                ("Crystal of Insight", "통찰의 수정"), ("Book of Ages", "세월의 책"), ("Eye of Eternity", "영원의 눈")],
    "CRIRATE": [("Sharp Flint", "날카로운 부싯돌"), ("Hawk Eye Charm", "매의 눈 부적"), ("Fault Finder", "균열 탐지기"),
                ("Shatter Rune", "파쇄의 룬"), ("Lightning Shard", "번개 조각"), ("Heart of the Storm", "폭풍의 심장")],
    "ADDATKSPEED": [("Wind Ribbon", "바람 리본"), ("Swift Sandals", "날쌘 샌들"), ("Hummingbird Pin", "벌새 브로치"),
                    ("Quicksilver Vial", "수은 약병"), ("Gale Crown", "질풍의 왕관"), ("Hourglass of Haste", "신속의 모래시계")],
    "MERCUP_RATE": [("Cat Bell", "고양이 방울"), ("Sumo Belt", "스모 허리띠"), ("Crew Helmet", "작업반 헬멧"),
                    ("Samurai Tsuba", "사무라이 코등이"), ("Sage's Staff", "현자의 지팡이"), ("Champion Belt", "챔피언 벨트")],
}


def rows():
    out = []
    for kind_index, kind in enumerate(KINDS):
        for grade_index, grade in enumerate(GRADES):
            relic_id = kind_index * len(GRADES) + grade_index
            english, korean = NAMES[kind][grade_index]
            target = MERC_TARGETS[grade_index] if kind == "MERCUP_RATE" else 0
            out.append({
                "id": relic_id, "english": english, "korean": korean, "grade": grade, "kind": kind,
                "target": target, "value": VALUES[kind][grade_index],
            })
    return sorted(out, key=lambda r: r["id"])


def table_text():
    lines = ["\t".join(HEADER)]
    for r in rows():
        lines.append("\t".join([
            str(r["id"]), r["english"], f"Image/Relic/Relic{r['id']:02d}", r["grade"], "True", "1", "0", "20", "0",
            r["kind"], str(r["target"]), f"{r['value']:g}",
        ]))
    return "\n".join(lines) + "\n"


def terms():
    return [(f"Relic/RELICNAME_{r['id']}", r["english"], r["korean"]) for r in rows()] + [
        ("TEXT_RELIC", "Relic", "유물"),
        ("TEXT_RELICLEVEL", "Relic Level", "유물 레벨"),
    ]


def main():
    check = "--check" in sys.argv[1:]
    changed = write_table(TABLE, table_text(), check)
    changed = append_terms(terms(), check) or changed
    if check and changed:
        print("RelicInfo.tsv or terms.tsv is out of date: run tools/gen_relic_info.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
