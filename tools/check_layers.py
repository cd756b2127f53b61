#!/usr/bin/env python3
"""Fails on any #include that points up or sideways in the layer order.

Each folder of src/ is one layer; a file may include its own folder and the folders
below it. Test folders (tests/<layer>/) follow the layer they test; tests/support is
shared by all tests and may use any layer up to scenes (the whole-game fixtures).

Usage: check_layers.py [ROOT]   (ROOT defaults to the source tree holding this script)
       check_layers.py --self-test (plants upward includes in a temporary tree)
       check_layers.py --libs BUILD_DIR (no library refers to a symbol only a higher one defines)
Prints one line per violation, "file:line: message", and exits 1 if there is any.
"""
import os
import re
import subprocess
import sys
import tempfile

# From the bottom up. A folder may include itself and anything before it in this list.
ORDER = ["engine", "services", "ads", "data", "audio", "player", "progression",
         "battle", "ui", "look", "scenes", "sdl", "app"]
RANK = {name: i for i, name in enumerate(ORDER)}

# Test folders that are not a layer of their own: what they may reach.
TEST_EXTRA = {"support": "scenes"}
# Tests of a layer may also build the whole game through the scene setup (GameSetup),
# since a rule's behaviour is often only visible in the running battle scene.
TEST_ALSO = {"scenes"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_EXT = (".cpp", ".hpp", ".h", ".cc", ".inl")


def included_layer(target):
    first = target.split("/", 1)[0]
    return first if "/" in target and first in RANK else None


def check_file(path, rel, own, allowed_top, also, problems):
    with open(path, encoding="utf-8", errors="replace") as f:
        for lineno, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            layer = included_layer(target)
            if layer is None or layer == own or layer in also:
                continue
            if RANK[layer] > RANK[allowed_top]:
                problems.append(f'{rel}:{lineno}: "{target}" is in {layer}/, above '
                                f'{own}/ (a folder includes only itself and folders below it)')


def walk(root, sub, handler):
    base = os.path.join(root, sub)
    if not os.path.isdir(base):
        return
    for folder in sorted(os.listdir(base)):
        fpath = os.path.join(base, folder)
        if not os.path.isdir(fpath):
            continue
        for dirpath, _, files in os.walk(fpath):
            for name in sorted(files):
                if name.endswith(SOURCE_EXT):
                    full = os.path.join(dirpath, name)
                    handler(folder, full, os.path.relpath(full, root))


def check(root):
    problems = []

    def src(folder, full, rel):
        if folder not in RANK:
            problems.append(f"{rel}:1: folder src/{folder}/ has no place in the layer order")
            return
        check_file(full, rel, folder, folder, set(), problems)

    def test(folder, full, rel):
        if folder in TEST_EXTRA:
            check_file(full, rel, folder, TEST_EXTRA[folder], set(), problems)
        elif folder in RANK:
            check_file(full, rel, folder, folder, TEST_ALSO, problems)
        else:
            problems.append(f"{rel}:1: test folder tests/{folder}/ names no layer")

    walk(root, "src", src)
    walk(root, "tests", test)
    return problems


def self_test():
    """The check on a small tree with two planted upward includes and legal ones around them."""
    files = {
        "src/engine/clock.hpp": '#pragma once\n#include <vector>\n#include "engine/log.hpp"\n',
        "src/player/user.cpp": '#include "player/user.hpp"\n#include "data/util.hpp"\n'
                               '  #  include "battle/game_manager.hpp"\n',
        "src/battle/rock.cpp": '#include "progression/merc.hpp"\n#include "audio/sound_id.hpp"\n',
        "tests/progression/merc_test.cpp": '#include "scenes/game_setup.hpp"\n#include "player_fixture.hpp"\n',
        "tests/data/util_test.cpp": '#include "data/util.hpp"\n\n#include "ui/ui_panel_alert.hpp"\n',
        "tests/support/world.cpp": '#include "scenes/game_setup.hpp"\n',
    }
    expected = [
        ("src/player/user.cpp:3:", '"battle/game_manager.hpp" is in battle/, above player/'),
        ("tests/data/util_test.cpp:3:", '"ui/ui_panel_alert.hpp" is in ui/, above data/'),
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        problems = sorted(check(root))
        clean_root = os.path.join(root, "clean")
        os.makedirs(os.path.join(clean_root, "src", "engine"))
        clean = check(clean_root)
    ok = len(problems) == len(expected) and all(
        p.startswith(where) and what in p for p, (where, what) in zip(problems, expected)) and not clean
    if not ok:
        print("self-test failed; found:", *problems, sep="\n  ")
        return 1
    print("self-test: both planted upward includes found, the legal ones accepted")
    return 0


def nm_symbols(archive, *flags):
    out = subprocess.run(["nm", "-g", *flags, archive], capture_output=True, text=True, check=True).stdout
    return out.splitlines()


def check_libraries(build_dir):
    """An include can be dodged by a forward declaration; a symbol reference cannot. The
    linker may still resolve an upward reference when the higher object happens to be loaded
    already, so look at the archives themselves."""
    defined, undefined = {}, {}
    for name in ORDER:
        archive = os.path.join(build_dir, f"librb_{name}.a")
        if not os.path.exists(archive):
            continue
        defined[name] = {line.split()[2] for line in nm_symbols(archive, "--defined-only")
                         if len(line.split()) == 3}
        undefined[name] = {line.split()[1] for line in nm_symbols(archive, "-u")
                           if line.split() and line.split()[0] == "U"}
    if not defined:
        print(f"no game libraries in {build_dir}")
        return 1
    problems = []
    below = set()
    for i, name in enumerate(ORDER):
        if name not in defined:
            continue
        below |= defined[name]
        missing = undefined[name] - below
        for higher in ORDER[i + 1:]:
            for symbol in sorted(missing & defined.get(higher, set())):
                problems.append(f"librb_{name}.a uses {symbol}, defined only in librb_{higher}.a")
    if problems:
        demangled = subprocess.run(["c++filt"], input="\n".join(problems) + "\n", capture_output=True,
                                   text=True).stdout
        print(demangled, end="")
        return 1
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    if len(argv) > 2 and argv[1] == "--libs":
        return check_libraries(argv[2])
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layer order "
              f"({' < '.join(ORDER)})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
