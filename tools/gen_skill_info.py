#!/usr/bin/env python3
"""Writes assets/Tables/SkillInfo.xml and appends the skill terms to terms.tsv.

Four tabs of skills bought with gold (stats, strikes, active skills with a cool-down,
utilities) and two revive skills on each of the six revive pages, bought with rebirth
coins. Assigned effects (gem-box chance, flat experience, mercenary share, absence pay)
appear on one skill each, since only the last learned one would count.

The document has the layout the game's own writer produces, so either can edit it.
terms.tsv is shared: only missing rows are appended, in one write at the end.

Usage: tools/gen_skill_info.py [--check]   (--check: exit 1 when a file would change)
"""
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "assets" / "Tables" / "SkillInfo.xml"
TERMS = ROOT / "assets" / "Localization" / "terms.tsv"

SKILLTYPE = {"NONE": 0, "STATUP": 1, "ONATTACK": 2, "ACTIVE": 3, "UTILITY": 4}
REVIVETYPE = {"NONE": 0, "RELIC": 1, "BUG": 2, "POWER": 3, "MERC": 4, "TIME": 5, "MISSION": 6}
EFF = {
    "ADD_DAMAGE": 1, "ADD_ATKSPEED": 2, "ADD_CRIRATE": 3, "ADD_CRIDAMAGE": 4, "ADD_GOLDRATE": 5,
    "ADD_EXPRATE": 6, "DBlATK_RATE": 7, "KICKATK_RATE": 8, "BUTTATK_RATE": 9, "BUF_AUTOATK": 10,
    "BUF_ADD_DMGRATE": 11, "BUF_ADD_CRIRATE": 12, "ADD_BUFTIME": 13, "ADD_GEMBOX_RATE": 14,
    "ADD_EXP": 15, "BUF_ADD_GOLDRATE": 16, "ADD_DAMAGE_BYMERC": 17, "NOTCONNECT_GOLD": 18,
    "REDUCE_ENEMY": 19,
}
ENCHANT = {"NONE": 0, "DEFAULT": 1, "HIT": 2}


def round_sig(value, digits=3):
    if value == 0:
        return 0
    scale = 10 ** (digits - 1 - int(math.floor(math.log10(abs(value)))))
    return round(value * scale) / scale


def geometric(first, step, count):
    """Prices rising by a factor, rounded to three significant digits."""
    return [round_sig(first * step ** i) for i in range(count)]


def linear(first, step, count):
    return [round(first + step * i, 6) for i in range(count)]


def skill(id_, type_, names, infos, effects, prices=None, values=None, *, unit="", unit_rate=1.0,
          unit_change="n0", active_level=0, cool=0.0, active=0.0, coin="GOLD", revive=None,
          infinity=None, enchant="NONE", trigger="passive", icon=None):
    """effects: the column types; values: one list per column (per level); prices: per level.
    infinity: (value slope, value add, price slope, price exp, price add) for unbounded skills."""
    levels = []
    if prices is not None:
        for i, price in enumerate(prices):
            levels.append((price, [column[i] for column in values]))
    return {
        "id": id_, "type": type_, "revive": revive, "en": names[0], "ko": names[1],
        "info_en": infos[0], "info_ko": infos[1], "trigger": trigger, "unit": unit,
        "unit_rate": unit_rate, "unit_change": unit_change, "icon": icon or f"Image/Skill/Skill{id_:03d}",
        "cool": cool, "active": active, "coin": coin, "active_level": active_level,
        "infinity": infinity, "enchant": enchant, "effects": effects, "levels": levels,
    }


SKILLS = [
    # --- stats -------------------------------------------------------------------------
    skill(0, "STATUP", ("Iron Fist", "강철 주먹"),
          ("Every punch hits harder.", "모든 주먹이 더 세진다."),
          ["ADD_DAMAGE"], infinity=(1.0, 1.0, 25.0, 1.12, 0.0), enchant="DEFAULT", unit_change="m"),
    skill(1, "STATUP", ("Eagle Eye", "매의 눈"),
          ("Finds the weak spot more often.", "약점을 더 자주 찾아낸다."),
          ["ADD_CRIRATE"], geometric(100, 3, 10), [linear(1, 1, 10)], unit="%", active_level=2),
    skill(2, "STATUP", ("Quick Hands", "빠른 손"),
          ("More punches every second.", "1초에 더 많은 주먹을."),
          ["ADD_ATKSPEED"], geometric(200, 4, 10), [linear(0.05, 0.05, 10)], unit_change="n2",
          active_level=4),
    skill(3, "STATUP", ("Crushing Blow", "분쇄의 일격"),
          ("Critical hits crush even harder.", "치명타가 더욱 강해진다."),
          ["ADD_CRIDAMAGE"], geometric(500, 5, 10), [linear(0.1, 0.1, 10)], unit="%", unit_rate=100,
          active_level=6),
    # --- strikes -----------------------------------------------------------------------
    skill(10, "ONATTACK", ("Double Punch", "더블 펀치"),
          ("Sometimes follows up with a second punch.", "가끔 두 번째 주먹이 따라간다."),
          ["DBlATK_RATE"], geometric(150, 4, 10), [linear(2, 2, 10)], unit="%", active_level=3,
          trigger="tap"),
    skill(11, "ONATTACK", ("Side Kick", "옆차기"),
          ("A kick that deals three times the damage.", "세 배의 피해를 주는 발차기."),
          ["KICKATK_RATE"], geometric(1000, 4.5, 10), [linear(1, 1, 10)], unit="%", active_level=8,
          trigger="tap"),
    skill(12, "ONATTACK", ("Hip Attack", "엉덩이 공격"),
          ("Embarrassing, but five times the damage.", "부끄럽지만 다섯 배의 피해."),
          ["BUTTATK_RATE"], geometric(1e5, 10, 5), [linear(1, 1, 5)], unit="%", active_level=15,
          trigger="tap"),
    # --- active skills -----------------------------------------------------------------
    skill(20, "ACTIVE", ("Flurry", "연타 폭풍"),
          ("Strikes on her own twice a second for a while.", "한동안 1초에 두 번 저절로 공격한다."),
          ["BUF_AUTOATK", "ADD_BUFTIME"], geometric(500, 5, 10), [[1] * 10, linear(10, 1, 10)],
          unit="s", active_level=5, cool=120, active=10, trigger="button"),
    skill(21, "ACTIVE", ("Berserk", "광폭화"),
          ("Doubles her power for a short time.", "잠시 동안 힘이 두 배가 된다."),
          ["BUF_ADD_DMGRATE"], geometric(2000, 6, 10), [linear(1.0, 0.1, 10)], unit="%",
          unit_rate=100, active_level=10, cool=300, active=15, trigger="button"),
    skill(22, "ACTIVE", ("Focus", "집중"),
          ("Critical hits come much more often for a while.", "한동안 치명타가 훨씬 자주 터진다."),
          ["BUF_ADD_CRIRATE"], geometric(1e4, 8, 5), [linear(20, 5, 5)], unit="%", active_level=15,
          cool=240, active=20, trigger="button"),
    skill(23, "ACTIVE", ("Gold Rush", "골드 러시"),
          ("Rocks pay far more gold for half a minute.", "30초 동안 바위가 훨씬 많은 골드를 준다."),
          ["BUF_ADD_GOLDRATE"], geometric(5e4, 10, 5), [linear(1.0, 0.25, 5)], unit="%", unit_rate=100,
          active_level=20, cool=600, active=30, trigger="button"),
    # --- utilities ---------------------------------------------------------------------
    skill(30, "UTILITY", ("Treasure Sense", "보물 감각"),
          ("Smashed rocks drop more gold.", "부순 바위에서 골드가 더 나온다."),
          ["ADD_GOLDRATE"], geometric(100, 4, 20), [linear(0.03, 0.03, 20)], unit="%", unit_rate=100,
          active_level=1),
    skill(31, "UTILITY", ("Fast Learner", "빠른 학습"),
          ("More experience from every rock.", "바위마다 경험치를 더 얻는다."),
          ["ADD_EXPRATE"], geometric(50, 3.5, 20), [linear(0.1, 0.1, 20)], unit="%", unit_rate=100),
    skill(32, "UTILITY", ("Study Notes", "공부 노트"),
          ("Extra experience for each smashed rock.", "바위를 부술 때마다 추가 경험치."),
          ["ADD_EXP"], geometric(300, 5, 10), [linear(1, 1, 10)], active_level=5),
    skill(33, "UTILITY", ("Shortcut", "지름길"),
          ("Fewer rocks stand between her and the next area.", "다음 지역까지 부술 바위가 줄어든다."),
          ["REDUCE_ENEMY"], [1e5, 1e8, 1e11], [[1, 2, 3]], active_level=12),
    # Bought with gold from the first run on, so that tapping pays early; a small share, since
    # it carries over to the whole game's damage at the pace taps come.
    skill(34, "UTILITY", ("Mercenary Command", "용병 지휘"),
          ("Each punch adds a share of the mercenaries' DPS.", "주먹마다 용병 DPS의 일부가 더해진다."),
          ["ADD_DAMAGE_BYMERC"], geometric(1000, 12, 10), [linear(0.05, 0.05, 10)], unit="%",
          unit_rate=100, active_level=10),
    # --- revive skills (rebirth coins), two per page -------------------------------------
    # Its level follows the coins, so each run earns more gold than the last. +10 % a level:
    # at +4 % a run without taps took up to 2.07 h to pass the last best on day 6 (at +8 %
    # 2.03 h); at +12 % a week of fast tapping reached the last area of the map on day 5.7.
    skill(100, "NONE", ("Fortune's Favour", "행운의 가호"),
          ("Much more gold for this whole run.", "이번 여정 내내 골드가 크게 늘어난다."),
          ["ADD_GOLDRATE"], unit="%", unit_rate=100, infinity=(0.10, 0.25, 5.0, 1.5, 0.0),
          coin="REVIVE", revive="RELIC", trigger="revive"),
    skill(101, "NONE", ("Relic Lore", "유물의 지혜"),
          ("Old knowledge makes critical hits deadlier.", "옛 지식이 치명타를 더 치명적으로."),
          ["ADD_CRIDAMAGE"], [1, 2, 3, 5, 8], [[0.25, 0.5, 0.75, 1.0, 1.5]], unit="%", unit_rate=100,
          coin="REVIVE", revive="RELIC", active_level=10, trigger="revive"),
    skill(102, "NONE", ("Bug Whistle", "벌레 호루라기"),
          ("Flying insects show up more often.", "날벌레가 더 자주 나타난다."),
          ["ADD_GEMBOX_RATE"], [1, 1, 2, 3, 5], [[7, 9, 11, 13, 15]], unit="%", coin="REVIVE",
          revive="BUG", trigger="revive"),
    skill(103, "NONE", ("Honey Trap", "꿀 덫"),
          ("Sweet rewards: a little more gold from everything.", "달콤한 보상: 모든 골드가 조금 더."),
          ["ADD_GOLDRATE"], [2, 3, 4, 6, 9], [[0.1, 0.2, 0.3, 0.4, 0.5]], unit="%", unit_rate=100,
          coin="REVIVE", revive="BUG", active_level=15, trigger="revive"),
    skill(104, "NONE", ("Second Wind", "제2의 호흡"),
          ("Critical hits come more often from the start.", "처음부터 치명타가 더 자주 터진다."),
          ["ADD_CRIRATE"], [1, 2, 3, 4, 6], [[3, 6, 9, 12, 15]], unit="%", coin="REVIVE",
          revive="POWER", trigger="revive"),
    skill(105, "NONE", ("Iron Will", "강철 의지"),
          ("A big boost to the power of every punch.", "모든 주먹의 힘이 크게 오른다."),
          ["ADD_DAMAGE"], [1, 2, 4, 6, 9], [[100, 500, 2500, 12500, 62500]], unit_change="m",
          coin="REVIVE", revive="POWER", active_level=5, trigger="revive"),
    skill(106, "NONE", ("Hire Contracts", "고용 계약"),
          ("The mercenaries bring back a cut of the gold.", "용병들이 골드를 조금씩 더 벌어 온다."),
          ["ADD_GOLDRATE"], [1, 1, 2, 2, 3, 3, 4, 5, 6, 8], [linear(0.05, 0.05, 10)], unit="%",
          unit_rate=100, coin="REVIVE", revive="MERC", trigger="revive"),
    skill(107, "NONE", ("War Drums", "전쟁의 북"),
          ("The drums set a faster pace for her punches.", "북소리에 맞춰 주먹이 빨라진다."),
          ["ADD_ATKSPEED"], [1, 2, 3, 4, 5], [linear(0.1, 0.1, 5)], unit_change="n1", coin="REVIVE",
          revive="MERC", active_level=10, trigger="revive"),
    skill(108, "NONE", ("Idle Hands", "쉬는 손"),
          ("Time away pays gold more often.", "자리를 비운 시간이 더 자주 골드가 된다."),
          ["NOTCONNECT_GOLD"], [1, 2, 3, 4, 6], [[120, 240, 360, 480, 540]], unit="s", coin="REVIVE",
          revive="TIME", trigger="revive"),
    skill(109, "NONE", ("Time Well Spent", "알찬 시간"),
          ("Every minute teaches her more.", "매 순간 더 많이 배운다."),
          ["ADD_EXPRATE"], [1, 2, 3, 4, 5], [linear(0.5, 0.5, 5)], unit="%", unit_rate=100,
          coin="REVIVE", revive="TIME", active_level=8, trigger="revive"),
    skill(110, "NONE", ("Pathfinder", "길잡이"),
          ("Knows the way: fewer rocks per area.", "길을 안다: 지역마다 바위가 줄어든다."),
          ["REDUCE_ENEMY"], [2, 5], [[1, 2]], coin="REVIVE", revive="MISSION", active_level=5,
          trigger="revive"),
    skill(111, "NONE", ("Battle Rhythm", "전투 리듬"),
          ("Double punches come naturally now.", "이제 더블 펀치가 자연스럽다."),
          ["DBlATK_RATE"], [1, 2, 3, 4, 5], [linear(5, 5, 5)], unit="%", coin="REVIVE",
          revive="MISSION", active_level=12, trigger="revive"),
]


def num(value):
    """Shortest text that reads back as the same double."""
    value = float(value)
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    return repr(value)


def document_text():
    out = ['<?xml version="1.0"?>', "<skill>"]
    for s in SKILLS:
        inf = s["infinity"]
        value_slope, value_add, price_slope, price_exp, price_add = inf if inf else (0, 0, 0, 0, 0)
        out.append(f'\t<skillinfo id="{s["id"]}">')
        out.append(f'\t\t<skilltype>{s["type"]}</skilltype>')
        out.append(f'\t\t<revivetype>{s["revive"] or "NONE"}</revivetype>')
        for tag, value in (("name", s["en"]), ("info", s["info_en"]), ("trigger", s["trigger"]),
                           ("unit", s["unit"]), ("unitrate", num(s["unit_rate"])),
                           ("unitchange", s["unit_change"]), ("iconpath", s["icon"]),
                           ("buyenable", "True"), ("revive", "True" if s["revive"] else "False"),
                           ("cooltime", num(s["cool"])), ("activetime", num(s["active"])),
                           ("cointype", s["coin"]), ("activelevel", str(s["active_level"])),
                           ("levelinfinity", "True" if inf else "False"),
                           ("levelvalueslope", num(value_slope)), ("levelvalueexp", "1"),
                           ("levelvalueadd", num(value_add)), ("levelpriceslope", num(price_slope)),
                           ("levelpriceexp", num(price_exp)), ("levelpriceadd", num(price_add)),
                           ("levelenchant", str(ENCHANT[s["enchant"]])),
                           ("maxlevel", str(len(s["levels"])))):
            assert "<" not in value and "&" not in value, value
            out.append(f"\t\t<{tag}>{value}</{tag}>")
        out.append("\t\t<skilleffect>")
        out.append(f'\t\t\t<count>{len(s["effects"])}</count>')
        for i, effect in enumerate(s["effects"]):
            out.append(f"\t\t\t<type{i}>{EFF[effect]}</type{i}>")
        out.append("\t\t</skilleffect>")
        for i, (price, values) in enumerate(s["levels"]):
            out.append(f'\t\t<skilllevel level="{i}">')
            out.append(f"\t\t\t<price>{num(price)}</price>")
            for k, value in enumerate(values):
                out.append(f"\t\t\t<effect{k}>{num(value)}</effect{k}>")
            out.append("\t\t</skilllevel>")
        out.append("\t</skillinfo>")
    out.append("</skill>")
    return "\n".join(out) + "\n"


def our_terms():
    terms = []
    for s in SKILLS:
        terms.append((f"Skill/SKILLNAME_{s['id']}", s["en"], s["ko"]))
        terms.append((f"Skill/SKILLINFO_{s['id']}", s["info_en"], s["info_ko"]))
    # Titles and alerts of the mercenary and skill purchases.
    terms += [
        ("TEXT_MERC", "Mercenary", "용병"),
        ("TEXT_SKILL", "Skill", "스킬"),
        ("Alert/TEXT_ALERT_NOTENOUGH_GOLD", "Not enough money.", "재화가 부족합니다."),
        ("Alert/TEXT_ALERT_MAXLEVEL", "Already at the highest level.", "이미 최고 레벨입니다."),
        ("Alert/TEXT_ALERT_NEEDLEVEL", "Your level is too low.", "레벨이 부족합니다."),
    ]
    return terms


def appended_terms(old, terms):
    present = {line.split("\t", 1)[0] for line in old.splitlines()}
    missing = [t for t in terms if t[0] not in present]
    text = "".join(f"{term}\t{english}\t{korean}\n" for term, english, korean in missing)
    if text and old and not old.endswith("\n"):
        text = "\n" + text
    return text


def check_data():
    ids = [s["id"] for s in SKILLS]
    assert len(ids) == len(set(ids)), "duplicate skill id"
    for s in SKILLS:
        for price, values in s["levels"]:
            assert len(values) == len(s["effects"]), s["id"]


def main():
    check_data()
    check = "--check" in sys.argv[1:]
    changed = False
    text = document_text()
    if not DOC.exists() or DOC.read_text(encoding="utf-8") != text:
        changed = True
        if not check:
            DOC.write_text(text, encoding="utf-8")
    old = TERMS.read_text(encoding="utf-8") if TERMS.exists() else "Key\tEnglish\tKorean\n"
    extra = appended_terms(old, our_terms())
    if extra:
        changed = True
        if not check:
            with TERMS.open("a", encoding="utf-8") as out:
                out.write(extra)
    if check and changed:
        print("SkillInfo.xml or terms.tsv is out of date: run tools/gen_skill_info.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
