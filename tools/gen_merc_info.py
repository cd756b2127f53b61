#!/usr/bin/env python3
"""Writes assets/Tables/MercInfo.tsv and appends the mercenary terms to terms.tsv.

The curve: the first thirty mercenaries are hired for about 20 x 3^k gold and deal about
3.3^k DPS per level, each level costing 7 % more than the one before; one comes every three
areas or so. From there on the roster is laid out by area (see hire_area and gap below):
one every seven areas up to the last area of the map, each dealing a share of its area's
rock hit points that shrinks by a fixed factor an area. That factor is what a rebirth has
to make up, so every rebirth carries a run some areas further at about the same pace all
week instead of a wall at the end of the roster or a sprint to the end of the map. Past the
36 named ones the names come round again as awakened, ascended ... tiers.
The fighter level each one asks for rises with it (the level survives a rebirth).

terms.tsv is shared: only missing "Mercenary/..." rows are appended, in one write at the
end; rows already there are never changed or reordered.

Usage: tools/gen_merc_info.py [--check]   (--check: exit 1 when a file would change)
"""
import decimal
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "assets" / "Tables" / "MercInfo.tsv"
TERMS = ROOT / "assets" / "Localization" / "terms.tsv"

PRICE_BASE = 20.0
# The first one costs what an insect drops, so a player who never taps gets going.
FIRST_PRICE = 5.0
PRICE_STEP = 3.0
PRICE_EXP = 1.07
DAMAGE_BASE = 1.0
DAMAGE_STEP = 3.36
# Past the first EARLY_COUNT mercenaries the roster is laid out by area: mercenary k can be
# hired with the gold of area hire_area(k), HIRE_SPACING areas after the one before, and
# deals that area's rock hit points times exp(-gap(area)) a level. The gap grows by
# EARLY_GAP_SLOPE an area, as the early roster's does, up to GAP_BEND_AREA, then by
# LATE_GAP_SLOPE: a little less than the third of the gold's growth that a rebirth's coins
# (the cube root of the run's gold) give back, so each rebirth carries a run some areas
# further than the last one without running away to the end of the map.
EARLY_COUNT = 30
HIRE_SPACING = 7.0
EARLY_GAP_SLOPE = 0.0342
GAP_BEND_AREA = 90.0
LATE_GAP_SLOPE = 0.126
GAP_STEP = 0.0
# The rock curves of the battle (hit points 10 x 1.55^area, gold 10 x 1.45^area).
HP_EXP = 1.55
GOLD_EXP = 1.45
# The awakened ones: the roster again, tier after tier, far stronger, until the last area
# of the map (MissionInfo has 1500) can be reached.
LAST_AREA = 1500
TIERS = [("Awakened {0}", "각성한 {0}", "{0} Awakened, and far stronger.", "{0} 각성하여 훨씬 강해졌다."),
         ("Ascended {0}", "초월한 {0}", "{0} Ascended beyond all limits.", "{0} 모든 한계를 넘어섰다."),
         ("Eternal {0}", "영원한 {0}", "{0} Will fight until the end of time.", "{0} 시간이 끝날 때까지 싸운다."),
         ("Mythic {0}", "신화의 {0}", "{0} A legend told in every land.", "{0} 모든 땅에서 전해지는 전설."),
         ("Divine {0}", "신성한 {0}", "{0} Blessed by the heavens themselves.", "{0} 하늘의 축복을 받았다."),
         ("Primal {0}", "태고의 {0}", "{0} As old as the very first rock.", "{0} 최초의 바위만큼 오래되었다.")]

# Fighter level needed to hire each mercenary: about the level a player who never taps has
# when the gold for it comes (experience grows x1.2 a level against a flat gain a rock, so the
# level lags the areas more and more; a limit above it is a wall nobody can farm through).
LEVEL_LIMITS = [1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 10, 11, 12, 13, 13, 14,
                15, 15, 16, 17, 18, 18, 19, 19, 20, 21, 26, 26, 27, 27, 28, 28]


# The awakened ones ask one more level every four, up to 40.
def late_level_limit(i):
    return min(28 + (i + 4) // 4, 40)


# (English name, Korean name, English description, Korean description)
MERCS = [
    ("Little Sparrow", "꼬마 참새", "Pecks at rocks all day long.", "하루 종일 바위를 콕콕 쪼아요."),
    ("Rookie Boxer", "신참 복서", "Fresh from the gym and eager to punch.", "체육관에서 막 나온 의욕 넘치는 복서."),
    ("Stray Cat", "길고양이", "Sharpens her claws on anything hard.", "딱딱한 건 뭐든 발톱으로 긁어요."),
    ("Pickaxe Miner", "곡괭이 광부", "Thirty years underground, not one day off.", "땅속에서 삼십 년, 쉬는 날은 없었다."),
    ("Karate Kid", "가라테 소년", "Wax on, rock off.", "기합 한 번에 바위 한 조각."),
    ("Granny Cane", "지팡이 할머니", "Her walking stick has broken many boulders.", "할머니의 지팡이는 바위를 여럿 부쉈다."),
    ("Woodcutter", "나무꾼", "Swings his axe at anything that will not move.", "움직이지 않는 건 모두 도끼질."),
    ("Blacksmith", "대장장이", "Hammers rocks the way he hammers iron.", "쇠를 두드리듯 바위를 두드려요."),
    ("Sumo Wrestler", "스모 선수", "Pushes rocks until they give up.", "바위가 포기할 때까지 밀어붙인다."),
    ("Bamboo Panda", "대나무 판다", "Lazy, until someone touches his bamboo.", "대나무만 건드리지 않으면 순해요."),
    ("Taekwondo Master", "태권도 사범", "One high kick, one split rock.", "돌려차기 한 번에 바위가 쪼개진다."),
    ("Drill Robot", "드릴 로봇", "Never tired, never bored, never quiet.", "지치지도, 지루해하지도, 조용하지도 않다."),
    ("Shadow Ninja", "그림자 닌자", "You never see her strike, only the cracks.", "보이는 건 금간 자국뿐."),
    ("Rock Golem", "바위 골렘", "Fights his own kind without regret.", "같은 돌이라도 봐주지 않는다."),
    ("Wrecking Crew", "철거반", "Three workers, one wrecking ball, no mercy.", "세 명의 일꾼과 쇠공 하나."),
    ("Thunder Monk", "번개 스님", "His prayers come down as lightning.", "기도가 번개가 되어 내린다."),
    ("Steam Hammer", "증기 해머", "A factory hammer that walked out of the factory.", "공장을 걸어 나온 증기 망치."),
    ("Ice Witch", "얼음 마녀", "Freezes rocks until they shatter.", "바위를 얼려 산산조각 낸다."),
    ("Fire Dragonling", "아기 불용", "Small wings, very big breath.", "날개는 작아도 불길은 크다."),
    ("Giant Mole", "거대 두더지", "Digs under rocks and flips them over.", "바위 밑을 파고 뒤집어 버린다."),
    ("Wandering Samurai", "떠돌이 사무라이", "Cuts stone as cleanly as paper.", "종이처럼 깔끔하게 돌을 벤다."),
    ("Demolition Expert", "폭파 전문가", "Counts down from three. Usually.", "셋을 세고 터뜨린다. 대부분은."),
    ("Mecha Knight", "기계 기사", "A knight of steel with a rocket lance.", "로켓 창을 든 강철 기사."),
    ("Storm Eagle", "폭풍 독수리", "Dives from the clouds at full speed.", "구름 위에서 전속력으로 내리꽂는다."),
    ("Lava Titan", "용암 거인", "Melts what he cannot break.", "부수지 못하면 녹여 버린다."),
    ("Laser Satellite", "레이저 위성", "Orbital support, one beam per second.", "궤도 지원, 1초에 한 줄기."),
    ("Earthquake Sage", "지진 현자", "Stamps once and the ground answers.", "발을 구르면 땅이 대답한다."),
    ("Meteor Caller", "유성 소환사", "Calls shooting stars down on rocks.", "별똥별을 바위 위로 불러낸다."),
    ("Quantum Fist", "양자 주먹", "Hits every rock in every universe at once.", "모든 우주의 바위를 동시에 친다."),
    ("Star Whale", "별 고래", "Swims through space and sings rocks to dust.", "우주를 헤엄치며 노래로 바위를 가루로."),
    ("Time Keeper", "시간 지킴이", "Strikes the same rock a thousand times in one tick.", "한순간에 같은 바위를 천 번 친다."),
    ("Black Hole Cat", "블랙홀 고양이", "Curious, hungry and infinitely heavy.", "호기심 많고 배고프고 무한히 무겁다."),
    ("Galaxy Champion", "은하 챔피언", "Undefeated in nine hundred galaxies.", "구백 개 은하에서 무패."),
    ("Cosmic Drill", "우주 드릴", "A drill the size of a moon.", "달만 한 크기의 드릴."),
    ("Rock God", "바위의 신", "Made every rock, and can unmake them.", "모든 바위를 만들었고, 되돌릴 수도 있다."),
    ("The Old Master", "전설의 사부", "The fighter's own teacher, back for one more bout.", "그녀의 스승, 마지막 한 판을 위해 돌아왔다."),
]

HEADER = ["_id,[int]", "_name", "_iconPath", "_levelLimit,[int]", "_priceSlopeStr", "_priceExpStr",
          "_priceAddStr", "_damageSlopeStr", "_damageExpStr", "_damageAddStr", "SkillList"]


def round_sig(value, digits=3):
    if value == 0:
        return 0
    scale = 10 ** (digits - 1 - int(math.floor(math.log10(abs(value)))))
    return round(value * scale) / scale


def number(value):
    """Three significant digits; whole numbers below 10^15 with thousands separators (the table
    strips them), written from the decimal digits so that no binary rounding shows."""
    exact = decimal.Decimal(f"{value:.3g}")
    if exact >= 10 ** 15:
        # Past the thousands a long row of zeros says nothing: scientific, which the reader takes too.
        return f"{value:.2e}"
    if exact >= 1 and exact == exact.to_integral_value():
        return f"{int(exact):,}"
    return f"{exact:f}"


def hire_area(k):
    last = EARLY_COUNT - 1
    if k <= last:
        return math.log(PRICE_BASE * PRICE_STEP ** k / 10.0) / math.log(GOLD_EXP)
    return hire_area(last) + HIRE_SPACING * (k - last)


def gap(area):
    last = EARLY_COUNT - 1
    base = math.log(10.0 * HP_EXP ** hire_area(last)) - math.log(DAMAGE_BASE * DAMAGE_STEP ** last)
    value = base + EARLY_GAP_SLOPE * (min(area, GAP_BEND_AREA) - hire_area(last))
    if area > GAP_BEND_AREA:
        value += GAP_STEP + LATE_GAP_SLOPE * (area - GAP_BEND_AREA)
    return value


def price(k):
    if k == 0:
        return FIRST_PRICE
    if k < EARLY_COUNT:
        return PRICE_BASE * PRICE_STEP ** k
    return 10.0 * GOLD_EXP ** hire_area(k)


def damage(k):
    if k < EARLY_COUNT:
        return DAMAGE_BASE * DAMAGE_STEP ** k
    area = hire_area(k)
    return 10.0 * HP_EXP ** area * math.exp(-gap(area))


def late_count():
    count = 0
    while hire_area(len(MERCS) + count) < LAST_AREA:
        count += 1
    return count


def roster():
    """The named mercenaries, then the awakened ones (the same names, tier by tier)."""
    out = list(MERCS)
    for i in range(late_count()):
        name_en, name_ko, info_en, info_ko = TIERS[i // len(MERCS)]
        base = MERCS[i % len(MERCS)]
        english = base[0].removeprefix("The ")
        out.append((name_en.format(english), name_ko.format(base[1]), info_en.format(base[2]),
                    info_ko.format(base[3])))
    return out


def rows():
    mercs = roster()
    limits = LEVEL_LIMITS + [late_level_limit(i) for i in range(len(mercs) - len(LEVEL_LIMITS))]
    assert len(mercs) == len(limits)
    for k, (english, korean, info_en, info_ko) in enumerate(mercs):
        yield {
            "id": k,
            "english": english,
            "korean": korean,
            "info_en": info_en,
            "info_ko": info_ko,
            "limit": limits[k],
            "price": round_sig(price(k)),
            "damage": round_sig(damage(k)),
        }


def table_text():
    lines = ["\t".join(HEADER)]
    for row in rows():
        lines.append("\t".join([
            str(row["id"]), row["english"], f"Image/Merc/Merc{row['id']:02d}", str(row["limit"]),
            number(row["price"]), f"{PRICE_EXP:g}", "0", number(row["damage"]), "1.05", "0", "",
        ]))
    return "\n".join(lines) + "\n"


def our_terms():
    terms = []
    for row in rows():
        terms.append((f"Mercenary/MERCNAME_{row['id']}", row["english"], row["korean"]))
        terms.append((f"Mercenary/MERCINFO_{row['id']}", row["info_en"], row["info_ko"]))
    return terms


def appended_terms(old, terms):
    """The text to append to terms.tsv: the rows whose term is not there yet."""
    present = {line.split("\t", 1)[0] for line in old.splitlines()}
    missing = [t for t in terms if t[0] not in present]
    text = "".join(f"{term}\t{english}\t{korean}\n" for term, english, korean in missing)
    if text and old and not old.endswith("\n"):
        text = "\n" + text
    return text


def main():
    check = "--check" in sys.argv[1:]
    changed = False
    table = table_text()
    if not TABLE.exists() or TABLE.read_text(encoding="utf-8") != table:
        changed = True
        if not check:
            TABLE.write_text(table, encoding="utf-8")
    old = TERMS.read_text(encoding="utf-8") if TERMS.exists() else "Key\tEnglish\tKorean\n"
    extra = appended_terms(old, our_terms())
    if extra:
        changed = True
        if not check:
            with TERMS.open("a", encoding="utf-8") as out:
                out.write(extra)
    if check and changed:
        print("MercInfo.tsv or terms.tsv is out of date: run tools/gen_merc_info.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
