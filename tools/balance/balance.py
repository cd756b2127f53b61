#!/usr/bin/env python3
"""The balancing report: plays the greedy bot headless for every seed and tap rate in parallel,
reads the traces (--trace, one row per game minute) and checks the balance goals.

Writes OUT/report.md, OUT/area.png (area against time, log axis), OUT/boss_wait.png (the wait
before each boss) and keeps every run's trace (OUT/seedS-tapsT.csv) and console output.

Usage: tools/balance/balance.py [--bin build/rockbreaker] [--seconds 604800] [--out build/balance]
                                [--jobs N] [--seeds 1,2,3,4,5] [--taps 0,8] [--report-only]
"""
import argparse
import concurrent.futures
import csv
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
HOUR = 3600.0


def run_one(binary, seconds, seed, taps, out):
    name = f"seed{seed}-taps{taps:g}"
    trace = out / f"{name}.csv"
    # Saves go to a RAM folder when there is one: a week's disk syncs would take an hour a run.
    shm = pathlib.Path("/dev/shm")
    data = pathlib.Path(tempfile.mkdtemp(prefix="rb-balance-", dir=shm if shm.is_dir() else None))
    started = time.monotonic()
    try:
        with open(out / f"{name}.log", "w") as log:
            result = subprocess.run([str(binary), "--headless", "--seconds", str(seconds), "--taps", f"{taps:g}",
                                     "--bot", "greedy", "--seed", str(seed), "--data-dir", str(data),
                                     "--trace", str(trace)], stdout=log, stderr=subprocess.STDOUT)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return name, result.returncode, time.monotonic() - started


def read_trace(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    out = []
    for row in rows:
        out.append({k: float(v) for k, v in row.items()})
    return out


class Run:
    def __init__(self, seed, taps, rows):
        self.seed, self.taps, self.rows = seed, taps, rows
        self.end = rows[-1]["seconds"] if rows else 0.0
        self.nonfinite = [(r["seconds"], k) for r in rows for k, v in r.items() if not math.isfinite(v)]
        # Segments: the runs between rebirths.
        self.segments = []
        current = []
        for r in rows:
            if current and r["rebirths"] != current[-1]["rebirths"]:
                self.segments.append(current)
                current = []
            current.append(r)
        if current:
            self.segments.append(current)
        self.rebirth_times = [s[0]["seconds"] for s in self.segments[1:]]

    def first_time(self, area):
        for r in self.rows:
            if r["best_area"] >= area:
                return r["seconds"]
        return None

    def waits(self):
        """(start, wait, area) of every advance to a new high of its segment, and the open wait at
        a segment's end (a rebirth or the end of the run)."""
        out = []
        for seg in self.segments:
            best, since = seg[0]["area"], seg[0]["seconds"] - 60.0
            for r in seg:
                if r["area"] > best:
                    out.append((since, r["seconds"] - since, int(r["area"])))
                    best, since = r["area"], r["seconds"]
            out.append((since, seg[-1]["seconds"] - since, int(best) + 1))
        return out

    def boss_waits(self):
        """Per boss area B (every fifth): the time from first reaching the area before it to first
        passing it (the bot may farm the area before a boss it cannot beat yet)."""
        out = {}
        for boss in range(5, 10**6, 5):
            before, after = self.first_time(boss - 1), self.first_time(boss + 1)
            if before is None or after is None:
                break
            out[boss] = after - before
        return out

    def passes(self):
        """For each rebirth: hours the new run took to pass the previous run's best area (None: never)."""
        out = []
        for prev, seg in zip(self.segments, self.segments[1:]):
            best = max(r["area"] for r in prev)
            start = seg[0]["seconds"] - 60.0
            passed = next((r["seconds"] - start for r in seg if r["area"] > best), None)
            ended_early = seg[-1]["seconds"] - start < 2 * HOUR and seg is self.segments[-1]
            out.append((best, None if passed is None else passed / HOUR, ended_early))
        return out

    def drops_per_hour_after_day(self):
        day = next((r for r in self.rows if r["seconds"] >= 24 * HOUR), None)
        if day is None or self.end <= 24 * HOUR:
            return None
        last = self.rows[-1]
        got = (last["relic_drops"] + last["potion_drops"]) - (day["relic_drops"] + day["potion_drops"])
        return got / ((self.end - day["seconds"]) / HOUR)


def hms(seconds):
    if seconds is None:
        return "never"
    s = int(round(seconds))
    return f"{s // 3600}:{(s // 60) % 60:02d}"


def report(runs, seconds, out, timings):
    lines = [f"# Balancing report", "",
             f"Greedy bot, {len(runs)} runs: seeds {sorted({r.seed for r in runs})} x taps/s "
             f"{sorted({r.taps for r in runs})}, {hms(seconds)} of game time each.", ""]
    goals = []

    def goal(name, ok, figures):
        goals.append((name, ok, figures))

    # 1. Waits.
    early = [(r, max((w for s, w, a in r.waits() if s < 4 * HOUR), default=0.0)) for r in runs]
    worst = [(r, max((w for s, w, a in r.waits()), default=0.0)) for r in runs]
    goal("no area advance waits longer than 20 min in the first 4 h",
         all(w <= 20 * 60 for r, w in early), ", ".join(f"s{r.seed}/t{r.taps:g} {w / 60:.0f} min" for r, w in early))
    goal("no area advance waits longer than 3 h at any time",
         all(w <= 3 * HOUR for r, w in worst), ", ".join(f"s{r.seed}/t{r.taps:g} {hms(w)}" for r, w in worst))
    # 2. Rebirths.
    firsts = [(r, r.rebirth_times[0] if r.rebirth_times else None) for r in runs]
    goal("the first rebirth comes within 2-4 h of play",
         all(t is not None and 2 * HOUR <= t <= 4 * HOUR for r, t in firsts),
         ", ".join(f"s{r.seed}/t{r.taps:g} {hms(t)}" for r, t in firsts))
    pass_ok, pass_fig = True, []
    for r in runs:
        ps = r.passes()
        for best, hours, early_end in ps:
            if hours is None and early_end:
                continue
            if hours is None or hours > 2.0:
                pass_ok = False
        pass_fig.append(f"s{r.seed}/t{r.taps:g} " + (" ".join(
            f"{int(b)}:{'-' if h is None else f'{h:.1f}h'}" for b, h, e in ps) or "no rebirth"))
    goal("each new run passes the previous run's best area within 2 h",
         pass_ok and any(r.rebirth_times for r in runs), "; ".join(pass_fig))
    # 3. Taps.
    by_seed = {}
    for r in runs:
        by_seed.setdefault(r.seed, {})[r.taps] = r.first_time(100)
    ratios = []
    for seed, t in sorted(by_seed.items()):
        slow, fast = t.get(0.0), t.get(8.0)
        ratios.append((seed, slow, fast, None if slow is None or fast is None else slow / fast))
    goal("at 8 taps/s area 100 comes at least 1.5x sooner than at 0 taps/s",
         all(q is not None and q >= 1.5 for s, a, b, q in ratios),
         ", ".join(f"s{s} {hms(a)} vs {hms(b)}" + ("" if q is None else f" ({q:.2f}x)") for s, a, b, q in ratios))
    idle = [r for r in runs if r.taps == 0.0]
    goal("a player who never taps still moves on (area 100 reached)",
         all(r.first_time(100) is not None for r in idle), ", ".join(f"s{r.seed} {hms(r.first_time(100))}" for r in idle))
    # 4. Reach and rewards.
    goal("area 300 within the run", all(r.first_time(300) is not None for r in runs),
         ", ".join(f"s{r.seed}/t{r.taps:g} best {int(max(x['best_area'] for x in r.rows))}" for r in runs))
    drops = [(r, r.drops_per_hour_after_day()) for r in runs]
    goal("at least one relic or potion per game hour after the first day",
         all(d is not None and d >= 1.0 for r, d in drops),
         ", ".join(f"s{r.seed}/t{r.taps:g} " + ("n/a" if d is None else f"{d:.2f}/h") for r, d in drops))
    goal("no infinity or NaN in any column", all(not r.nonfinite for r in runs),
         ", ".join(f"s{r.seed}/t{r.taps:g} at {hms(r.nonfinite[0][0])} {r.nonfinite[0][1]}" for r in runs
                   if r.nonfinite) or "none")

    lines += ["| goal | result | figures |", "|---|---|---|"]
    for name, ok, figures in goals:
        lines.append(f"| {name} | {'PASS' if ok else 'FAIL'} | {figures} |")
    lines += ["", "## Runs", "", "| run | end area | best | level | rebirths | first 100 | first 200 | first 300 |"
              " relics | potions | real time |", "|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in runs:
        last = r.rows[-1]
        t = timings.get(f"seed{r.seed}-taps{r.taps:g}")
        lines.append(f"| s{r.seed}/t{r.taps:g} | {int(last['area'])} | {int(last['best_area'])} | {int(last['level'])} |"
                     f" {int(last['rebirths'])} | {hms(r.first_time(100))} | {hms(r.first_time(200))} |"
                     f" {hms(r.first_time(300))} | {int(last['relic_drops'])} | {int(last['potion_drops'])} |"
                     f" {'' if t is None else f'{t:.0f} s'} |")
    lines += ["", "## Longest waits", ""]
    for r in runs:
        top = sorted(r.waits(), key=lambda x: -x[1])[:5]
        lines.append(f"- s{r.seed}/t{r.taps:g}: " + ", ".join(f"area {a} at {hms(s)} waited {hms(w)}" for s, w, a in top))
    lines += ["", "Plots: area.png (area against time), boss_wait.png (wait before each boss).", ""]
    (out / "report.md").write_text("\n".join(lines))
    return all(ok for _, ok, _ in goals)


def plots(runs, out):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance: no matplotlib (apt-get install python3-matplotlib): no plots", file=sys.stderr)
        return
    fig, ax = plt.subplots(figsize=(10, 6))
    for r in runs:
        ax.plot([x["seconds"] / HOUR for x in r.rows], [x["area"] for x in r.rows],
                label=f"seed {r.seed}, {r.taps:g} taps/s", linestyle="-" if r.taps else "--", linewidth=0.8)
    ax.set_xscale("log")
    ax.set_xlabel("game hours (log)")
    ax.set_ylabel("area")
    ax.legend(fontsize=7)
    ax.grid(True, which="both", alpha=0.3)
    fig.savefig(out / "area.png", dpi=100)
    plt.close(fig)
    fig, ax = plt.subplots(figsize=(10, 6))
    for r in runs:
        waits = sorted(r.boss_waits().items())
        ax.plot([a for a, w in waits], [w / 60 for a, w in waits], marker=".", linewidth=0.6,
                label=f"seed {r.seed}, {r.taps:g} taps/s")
    ax.set_yscale("log")
    ax.set_xlabel("boss area")
    ax.set_ylabel("minutes from the area before it to the area after it")
    ax.legend(fontsize=7)
    ax.grid(True, which="both", alpha=0.3)
    fig.savefig(out / "boss_wait.png", dpi=100)
    plt.close(fig)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--bin", default=str(ROOT / "build" / "rockbreaker"))
    p.add_argument("--seconds", type=float, default=604800)
    p.add_argument("--out", default=str(ROOT / "build" / "balance"))
    p.add_argument("--jobs", type=int, default=min(10, os.cpu_count() or 2))
    p.add_argument("--seeds", default="1,2,3,4,5")
    p.add_argument("--taps", default="0,8")
    p.add_argument("--report-only", action="store_true", help="read the traces already in OUT")
    a = p.parse_args()
    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    seeds = [int(s) for s in a.seeds.split(",")]
    taps = [float(t) for t in a.taps.split(",")]
    timings = {}
    if not a.report_only:
        if not os.access(a.bin, os.X_OK):
            sys.exit(f"balance: no game at {a.bin} (make release)")
        jobs = [(s, t) for s in seeds for t in taps]
        print(f"balance: {len(jobs)} runs of {hms(a.seconds)} game time, {a.jobs} at a time, into {out}")
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            futures = [pool.submit(run_one, a.bin, a.seconds, s, t, out) for s, t in jobs]
            for done, f in enumerate(concurrent.futures.as_completed(futures), 1):
                name, code, real = f.result()
                timings[name] = real
                print(f"balance: [{done}/{len(jobs)}] {name} {'ok' if code == 0 else f'failed ({code})'} in {real:.0f} s")
                if code != 0:
                    sys.exit(f"balance: {name} failed, see {out / (name + '.log')}")
    runs = []
    for s in seeds:
        for t in taps:
            path = out / f"seed{s}-taps{t:g}.csv"
            if path.exists():
                rows = read_trace(path)
                if rows:
                    runs.append(Run(s, t, rows))
    if not runs:
        sys.exit("balance: no traces to report on")
    ok = report(runs, a.seconds, out, timings)
    plots(runs, out)
    print(f"balance: {out / 'report.md'}: " + ("every goal met" if ok else "goals not met (see FAIL rows)"))


if __name__ == "__main__":
    main()
