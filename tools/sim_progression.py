#!/usr/bin/env python3
"""A rough, fast model of a greedy player, for balancing the mercenary and skill tables.

It reads assets/Tables/MercInfo.tsv, MissionInfo.tsv and SkillInfo.xml and plays second by
second: taps at the fighter's attack speed, the mercenaries' strike once a second, rocks of
the area's level (hit points 10 x 1.55^L + 10, gold 10 x 1.45^L + 1), a boss with a 30 s
countdown every fifth area, experience toward the fighter's level (which gates the
mercenaries). Every second it buys whatever adds the most damage per gold (gold-rate skills
count as the damage the same income would need), and it moves on as soon as an area is
cleared. It prints where the run stands and how many rebirth coins it would give.

It ignores relics, artifacts, potions, insects and active skills, so the real game runs a
little ahead of it. The game's own headless bot is the reference; this is for quick what-ifs.

Usage: tools/sim_progression.py [hours] [--cheapest]
  --cheapest: buy the cheapest offer first, as the game's headless greedy bot does.
"""
import math
import pathlib
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = ROOT / "assets" / "Tables"
TAPS_PER_SECOND_CAP = 1.5  # a rock needs a moment to appear: at most this many smashes a second


def hp(level):
    return 10.0 if level <= 0 else 10 * 1.55 ** level + 10


def gold(level):
    return 1.0 if level <= 0 else 10 * 1.45 ** level + 1


def dps_rate(level):
    for last, rate in ((8, 1), (18, 2), (23, 2), (48, 3), (73, 4), (98, 5), (148, 6), (198, 7), (248, 8),
                       (298, 8), (398, 9)):
        if level <= last:
            return rate
    return 10


def level_limit(level):
    return 60 * 1.2 ** level - 62


def read_tsv(name):
    lines = (TABLES / name).read_text(encoding="utf-8").splitlines()
    header = [cell.split(",")[0] for cell in lines[0].split("\t")]
    return [dict(zip(header, line.split("\t"))) for line in lines[1:] if line.strip()]


class Merc:
    def __init__(self, row):
        number = lambda key: float(row[key].replace(",", "") or 0)
        self.slope, self.exp, self.damage = number("_priceSlopeStr"), number("_priceExpStr"), number("_damageSlopeStr")
        self.limit = int(row["_levelLimit"])
        self.level = -1

    def price(self):
        return self.slope * self.exp ** (self.level + 1)

    def dps(self, level=None):
        level = self.level if level is None else level
        return 0.0 if level < 0 else self.damage * (level + 1) * dps_rate(level)


class Skill:
    """A gold skill with one column whose effect the model understands."""

    def __init__(self, element):
        text = lambda tag, default="0": (element.findtext(tag) or default).strip()
        self.effect = int(text("skilleffect/type0", "0")) if element.find("skilleffect") is not None else 0
        self.coin = text("cointype", "GOLD")
        self.active_level = int(text("activelevel"))
        self.infinite = text("levelinfinity", "False").lower() == "true"
        self.curve = [float(text(t)) for t in ("levelvalueslope", "levelvalueadd", "levelpriceslope",
                                                 "levelpriceexp", "levelpriceadd")]
        self.levels = [(float(l.findtext("price")), float(l.findtext("effect0") or 0))
                       for l in element.findall("skilllevel")]
        self.enchant = int(text("levelenchant"))
        self.level = -1

    def next_price(self):
        nxt = self.level + 1
        if self.infinite:
            return self.curve[2] * self.curve[3] ** nxt + self.curve[4]
        return self.levels[nxt][0] if nxt < len(self.levels) else math.inf

    def value(self, level):
        if level < 0:
            return 0.0
        v = self.curve[0] * level + self.curve[1] if self.infinite else self.levels[min(level, len(self.levels) - 1)][1]
        return v * (dps_rate(level) if self.enchant == 1 else 1)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    hours = float(args[0]) if args else 6
    cheapest = "--cheapest" in sys.argv[1:]
    mercs = [Merc(row) for row in read_tsv("MercInfo.tsv")]
    areas = read_tsv("MissionInfo.tsv")
    skills = [Skill(e) for e in ET.parse(TABLES / "SkillInfo.xml").getroot()]
    skills = [s for s in skills if s.coin == "GOLD" and s.effect in (1, 2, 3, 4, 5, 6, 15)]

    t, wallet, run_gold, area, cleared, progress = 0, 0.0, 0.0, 0, 0, 0.0
    level, exp = 1, 0.0
    marks = [m for m in (5, 15, 30, 60, 90, 120, 180, 240, 300, 360, 480, 600) if m <= hours * 60]
    print(" time   area  level  mercs        dps      run gold  coins")
    while t < hours * 3600:
        add = {k: sum(s.value(s.level) for s in skills if s.effect == k) for k in (1, 2, 3, 4, 5, 6, 15)}
        merc_dps = sum(m.dps() for m in mercs)
        crit = 1 + (5 + 0.1 * (level - 1) + add[3]) / 100 * (0.5 + add[4])
        tap_dps = (1.6 + add[2]) * (1 + add[1] + level - 1) * crit
        total = merc_dps + tap_dps
        gold_rate = 1 + add[5]
        rock_exp = 3 * (1 + add[6]) + add[15]
        row = areas[min(area, len(areas) - 1)]
        boss = int(row["_idBoss"]) >= 0
        if boss:
            boss_hp = hp(area) * float(row["_bossRate"])
            if total * 30 >= boss_hp:
                t += max(1, boss_hp / total)
                wallet += 2 * gold(area) * gold_rate
                run_gold += 2 * gold(area) * gold_rate
                exp += rock_exp
                area, cleared = area + 1, 0
            else:  # the countdown runs out: back one area to farm for a minute
                t += 90
                area -= 1
                earned = min(TAPS_PER_SECOND_CAP, total / hp(area)) * 60 * gold(area) * gold_rate
                wallet += earned
                run_gold += earned
                exp += min(TAPS_PER_SECOND_CAP, total / hp(area)) * 60 * rock_exp
                cleared = int(row["_enemyMax"])
        else:
            rate = min(TAPS_PER_SECOND_CAP, total / hp(area))
            t += 1
            progress += rate
            wallet += rate * gold(area) * gold_rate
            run_gold += rate * gold(area) * gold_rate
            exp += rate * rock_exp
            cleared += int(progress)
            progress -= int(progress)
            if cleared >= int(row["_enemyMax"]):
                area, cleared = area + 1, 0
        while exp >= level_limit(level):
            exp -= level_limit(level)
            level += 1

        while True:  # greedy: the most damage per gold
            best = None
            for m in mercs:
                if level >= m.limit and m.price() <= wallet:
                    gain = (m.dps(m.level + 1) - m.dps()) / m.price()
                    if cheapest:
                        gain = 1 / m.price()
                    if best is None or gain > best[0]:
                        best = (gain, m, m.price())
            for s in skills:
                price = s.next_price()
                if level <= s.active_level or price > wallet:
                    continue
                delta = s.value(s.level + 1) - s.value(s.level)
                if s.effect == 5:
                    gain = total * delta / gold_rate
                elif s.effect == 1:
                    gain = (1.6 + add[2]) * crit * delta
                else:  # speed, crits and experience: worth a small share of the damage
                    gain = total * 0.02
                gain = 1 / price if cheapest else gain / price
                if best is None or gain > best[0]:
                    best = (gain, s, price)
            if best is None:
                break
            best[1].level += 1
            wallet -= best[2]

        while marks and t >= marks[0] * 60:
            coins = math.floor((run_gold / 1e12) ** (1 / 3))
            print(f"{marks.pop(0):4d} m  {area:5d}  {level:5d}  {sum(m.level >= 0 for m in mercs):5d}  "
                  f"{total:9.3g}  {run_gold:12.3g}  {coins:5d}")


if __name__ == "__main__":
    main()
