# Rockbreaker: the two commands a newcomer needs are `make play` and `make test`.
SHELL := /bin/bash
NPROC := $(shell nproc 2>/dev/null || echo 2)
PKGS := cmake ninja-build g++ libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev \
        libfontconfig-dev fonts-nanum fonts-dejavu-core libsqlite3-dev libpugixml-dev \
        nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev libcpp-httplib-dev libgtest-dev libgmock-dev \
        libbenchmark-dev clang libclang-rt-14-dev

RELEASE_DIR := build
TEST_DIR := build-test
BENCH_DIR := build-bench
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 30
BALANCE_SECONDS ?= 604800
BALANCE_JOBS ?= 6

.PHONY: deps release play test bench fuzz lint headless balance clean

# Installs only what is missing; silent when everything is there.
deps:
	@missing=""; \
	for p in $(PKGS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  sudo=""; [ "$$(id -u)" -ne 0 ] && sudo=sudo; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRB_BUILD_TESTS=OFF -DRB_WERROR=ON

release: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(NPROC) --target rockbreaker

play: release
	@./tools/play.sh $(RELEASE_DIR)/rockbreaker

headless: release
	$(RELEASE_DIR)/rockbreaker --headless --seconds 600 --taps 5 --bot greedy --seed 1

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRB_SANITIZE=ON -DRB_BUILD_TESTS=ON -DRB_WERROR=ON
	cmake --build $(TEST_DIR) -j $(NPROC)
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest -j $(NPROC) --output-on-failure --timeout 600

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRB_BUILD_TESTS=OFF -DRB_BUILD_BENCH=ON -DRB_WERROR=ON
	cmake --build $(BENCH_DIR) -j $(NPROC)
	@for b in $(BENCH_DIR)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DRB_BUILD_TESTS=OFF -DRB_BUILD_FUZZ=ON -DRB_SANITIZE=ON -DRB_WERROR=ON
	cmake --build $(FUZZ_DIR) -j $(NPROC) --target $(notdir $(basename $(wildcard fuzz/*_fuzz.cpp)))
	@set -o pipefail; for f in $(FUZZ_DIR)/fuzz/*_fuzz; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ_DIR)/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_DIR)/corpus/$$name fuzz/seeds/$$name 2>&1 | tail -n 5 || exit 1; \
	done

# The balancing report: 5 seeds x 0 and 8 taps/s, a week of game time each (BALANCE_SECONDS
# for a quicker look), into $(RELEASE_DIR)/balance/report.md with its plots.
balance: release
	@dpkg-query -W -f='$${Status}' python3-matplotlib 2>/dev/null | grep -q "install ok installed" || { \
	  sudo=""; [ "$$(id -u)" -ne 0 ] && sudo=sudo; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends python3-matplotlib; }
	/usr/bin/python3 tools/balance/balance.py --bin $(RELEASE_DIR)/rockbreaker --seconds $(BALANCE_SECONDS) \
	  --jobs $(BALANCE_JOBS) --out $(RELEASE_DIR)/balance

# clang-tidy on the C++ files changed against main's upstream (or the last commit).
lint:
	@test -f $(TEST_DIR)/compile_commands.json || cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRB_SANITIZE=ON
	@files=$$(git diff --name-only HEAD -- '*.cpp' '*.hpp'; git ls-files --others --exclude-standard -- '*.cpp' '*.hpp'); \
	if [ -z "$$files" ]; then files=$$(git diff --name-only HEAD~1 -- '*.cpp' '*.hpp'); fi; \
	files=$$(for f in $$files; do [ -f $$f ] && echo $$f; done); \
	if [ -z "$$files" ]; then echo "lint: no changed C++ files"; exit 0; fi; \
	clang-tidy -p $(TEST_DIR) --quiet $$files

clean:
	rm -rf $(RELEASE_DIR) $(TEST_DIR) $(BENCH_DIR) $(FUZZ_DIR)
