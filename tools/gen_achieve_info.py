#!/usr/bin/env python3
"""Writes assets/Tables/AchieveInfo.tsv and appends the achievement and rebirth terms.

One achievement per play counter, ten steps each (I .. X), the targets rising roughly
tenfold or by the shape of the counter (levels, areas and hired mercenaries have a known
top). Most steps pay rubies, rising from 5 to 150; taps and hired mercenaries pay gold
early, when gold is what a new player lacks. TOTAL_RUBY and TOTAL_DAMAGE have no counter
the achievements read, so they are not offered (they could never be claimed).

The rebirth screens' terms (page names and descriptions of the revive skills, the rebirth
title and the video alerts) are appended here too.

Usage: tools/gen_achieve_info.py [--check]   (--check: exit 1 when a file would change)
"""
import sys

from term_rows import ROOT, append_terms, write_table

TABLE = ROOT / "assets" / "Tables" / "AchieveInfo.tsv"

HEADER = ["_id,[int]", "_name", "_iconPath", "_achieveTypeStr", "_valueStr", "_rewardTypeStr", "_rewardValueStr"]

RUBIES = [5, 10, 15, 20, 30, 40, 50, 75, 100, 150]

# (type, targets, reward type, rewards or None for RUBIES, English, Korean)
ACHIEVEMENTS = [
    ("CRUSH_COUNT", [100, 500, 1000, 5000, 10000, 50000, 100000, 500000, 1000000, 5000000], "RUBY", None,
     "Rock Crusher", "바위 분쇄자"),
    ("GEMBOX_COUNT", [5, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000], "RUBY", None,
     "Bug Catcher", "곤충 채집가"),
    ("LEVEL_UP", [5, 10, 15, 20, 25, 30, 35, 40, 50, 60], "RUBY", None, "Growing Up", "성장"),
    ("TOTAL_GOLD", ["1e4", "1e6", "1e8", "1e10", "1e12", "1e14", "1e16", "1e18", "1e20", "1e24"], "RUBY", None,
     "Gold Digger", "황금 사냥꾼"),
    ("REBIRTH_COUNT", [1, 2, 3, 5, 10, 15, 20, 30, 50, 100], "RUBY", [10, 20, 30, 40, 50, 75, 100, 125, 150, 200],
     "Born Again", "다시 태어나다"),
    ("MISSION_NUM", [10, 25, 50, 75, 100, 150, 200, 300, 400, 499], "RUBY", None, "Explorer", "탐험가"),
    ("ADCLICK_COUNT", [1, 5, 10, 20, 50, 100, 200, 300, 500, 1000], "RUBY", None, "Movie Fan", "영화 애호가"),
    ("TOUCH_COUNT", [500, 2000, 5000, 10000, 50000, 100000, 250000, 500000, 1000000, 5000000], "GOLD",
     [100, 1000, 10000, 100000, 1000000, 10000000, 50000000, 200000000, 1000000000, 2000000000],
     "Busy Fingers", "바쁜 손가락"),
    ("BOSSKILL_COUNT", [1, 5, 10, 25, 50, 100, 200, 400, 700, 1000], "RUBY", None, "Boss Breaker", "보스 격파자"),
    ("MERC_DPS", ["100", "1e4", "1e6", "1e8", "1e10", "1e12", "1e14", "1e16", "1e18", "1e20"], "RUBY", None,
     "War Chief", "전쟁 대장"),
    ("MERC_LEVEL", [50, 100, 250, 500, 1000, 2000, 3000, 5000, 7500, 10000], "RUBY", None,
     "Drill Sergeant", "훈련 교관"),
    ("MERC_COUNT", [1, 3, 5, 10, 15, 20, 25, 30, 33, 36], "GOLD",
     [50, 500, 5000, 100000, 1000000, 10000000, 100000000, 500000000, 1000000000, 2000000000],
     "Recruiter", "모집관"),
    ("CRITICAL_COUNT", [50, 200, 500, 1000, 5000, 10000, 50000, 100000, 500000, 1000000], "RUBY", None,
     "Weak Spot", "약점 공략"),
]

REVIVE_PAGES = [
    ("RELIC", "Fortune", "행운", "Skills of luck and old treasures.", "행운과 옛 보물의 스킬."),
    ("BUG", "Insects", "곤충", "Skills that bring the flying insects.", "날아다니는 곤충을 부르는 스킬."),
    ("POWER", "Power", "힘", "Skills that make every punch stronger.", "모든 주먹을 강하게 하는 스킬."),
    ("MERC", "Mercenary", "용병", "Skills that lead the mercenaries.", "용병을 이끄는 스킬."),
    ("TIME", "Time", "시간", "Skills of time away and time spent.", "자리를 비운 시간과 보낸 시간의 스킬."),
    ("MISSION", "Areas", "지역", "Skills that speed up the way through the areas.", "지역을 빨리 지나가게 하는 스킬."),
]


def table_text():
    lines = ["\t".join(HEADER)]
    for index, (kind, targets, reward_type, rewards, english, _korean) in enumerate(ACHIEVEMENTS):
        rewards = rewards or RUBIES
        assert len(rewards) == len(targets), kind
        lines.append("\t".join([
            str(index), english, f"Image/Achieve/{kind}", kind, " ".join(str(t) for t in targets), reward_type,
            ",".join(str(r) for r in rewards),
        ]))
    return "\n".join(lines) + "\n"


def terms():
    out = [(f"Achieve/ACHIEVE_{kind}", english, korean) for kind, _t, _rt, _r, english, korean in ACHIEVEMENTS]
    for key, english, korean, desc_en, desc_ko in REVIVE_PAGES:
        out.append((f"TEXT_{key}", english, korean))
        out.append((f"TEXT_RTDESC_{key}", desc_en, desc_ko))
    out += [
        ("TEXT_ACHIEVE", "Achievements", "업적"),
        ("TEXT_REVIVE", "Rebirth", "환생"),
        ("Alert/TEXT_ALERT_NOTREADY_MOVIE", "No video is ready yet. Please try again later.",
         "아직 준비된 영상이 없습니다. 잠시 후 다시 시도해 주세요."),
        ("Alert/TEXT_ALERT_NOTCOMPLETE_MOVIE", "The video was not watched to the end.", "영상을 끝까지 보지 않았습니다."),
    ]
    return out


def main():
    check = "--check" in sys.argv[1:]
    changed = write_table(TABLE, table_text(), check)
    changed = append_terms(terms(), check) or changed
    if check and changed:
        print("AchieveInfo.tsv or terms.tsv is out of date: run tools/gen_achieve_info.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
