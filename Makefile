# The two commands of a new machine: `make run` plays the game, `make test` passes the tests.
# Both install the Debian packages they need first (scripts/setup.sh).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
WEB_BUILD ?= build-web
# The web build's libraries and the browser test's driver, built once and kept outside the tree.
WEB_CACHE ?= $(HOME)/.cache/stadium-web
# The fuzz targets are built with clang in a tree of their own; `make test` runs each briefly,
# `make fuzz` for longer (FUZZ_SECONDS each).
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS = scene_loader record input_script picture json
FUZZ_SECONDS ?= 600
FUZZ_TEST_SECONDS ?= 20
# Tests that open a real window: one at a time under Xvfb, as software GL clients sharing one
# virtual display can stall each other.
WINDOW_TESTS = ^(WindowRun|InterfaceCover|SpritePicture|MeshPicture|StillPicture|InterfacePicture)\.

# Where `make install` puts the game (DESTDIR=DIR installs under DIR as a packager does).
PREFIX ?= /usr/local

# Debian's own Python, which has Debian's matplotlib (another python3 may come first on the PATH).
DEBIAN_PYTHON ?= /usr/bin/python3

.PHONY: stages-report run test build setup setup-web web web-test bench-web demo bench clean fuzz \
  fuzz-build install package lint tsan-test

setup:
	@bash scripts/setup.sh

setup-web:
	@bash scripts/setup.sh web

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The game for a browser: $(WEB_BUILD)/site holds the page, its script, the wasm and the data.
web: setup-web
	JOBS=$(JOBS) bash scripts/web/build.sh $(WEB_CACHE) $(WEB_BUILD)

# The page in headless Chromium: the built-in player, a tap, the clear screen, a reload.
web-test: web
	bash tests/web/run.sh $(WEB_CACHE) $(WEB_BUILD)/site

# The page's start-up against a bare WebGL 2 page, in headless Chromium.
bench-web: web
	bash tests/web/run.sh $(WEB_CACHE) $(WEB_BUILD)/site --driver-only
	NODE_PATH=$(WEB_CACHE)/node/node_modules node bench/web/startup.js $(WEB_BUILD)/site

# The program, its assets, the menu entry, its icons and the software centre's description.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package of the same, in $(BUILD)/package/.
package: build
	cd $(BUILD) && cpack --config CPackConfig.cmake -B package

# The difficulty curve: every stage scanned with single taps, its windows written into the
# README's stage table and drawn in docs/stages.png.
stages-report: build
	@bash scripts/setup.sh stages
	$(DEBIAN_PYTHON) tools/stages_report.py $(BUILD)/app/stadium --jobs $(JOBS) \
	  --out docs/stages.png --readme README.md

run: build
	./$(BUILD)/app/stadium $(ARGS)

demo: build
	./$(BUILD)/app/stadium --autoplay $(ARGS)

# Every C++ file as clang-format writes it, and clang-tidy's checks (.clang-tidy) clean.
lint: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	bash scripts/lint.sh $(BUILD) $(JOBS)

# The engine's tests under ThreadSanitizer: the speakers and the pictures have threads of their
# own. Only the engine tests: the game's code runs on the main thread alone.
tsan-test: setup
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTADIUM_TSAN=ON -DSTADIUM_WERROR=ON \
	  -DSTADIUM_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target engine_tests
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/engine_tests --gtest_brief=1

test: build lint
	./$(BUILD)/app/stadium --check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -E '$(WINDOW_TESTS)'
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j 1 -R '$(WINDOW_TESTS)'
	python3 tests/screens/screens_test.py $(BUILD)/app/stadium
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTADIUM_SANITIZE=ON -DSTADIUM_WERROR=ON \
	  -DSTADIUM_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	$(MAKE) tsan-test
	$(MAKE) web-test
	$(MAKE) fuzz-build
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) $(FUZZ_TARGETS)

fuzz-build: setup
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DSTADIUM_FUZZ=ON -DSTADIUM_TESTS=OFF -DSTADIUM_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build
	./$(BUILD)/bench/frame_loop
	./$(BUILD)/bench/headless_speed
	./$(BUILD)/bench/window_cost
	python3 bench/hidden_window.py $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
