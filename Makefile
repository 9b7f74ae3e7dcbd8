# Zentrix: the commands of README.md. Every command's rule carries its one line of `make help`
# after "## " (tests/packaging/make_targets_check.sh holds each target to having one).
.PHONY: help play test soak bench fuzz fuzz-seeds windows windows-installer play-windows web \
  play-web deb deb-arm64 font assets screenshots web-screenshot clean clean-run
# Bare `make` says what there is to make.
.DEFAULT_GOAL := help

# Compile jobs of every build, the nested ones too (the Windows cross-build inside `make test`):
# `make test JOBS=2` on a machine shared with other work.
JOBS ?= $(shell nproc)
export JOBS
NATIVE := build/native
TESTBUILD := build/test
DEBBUILD := build/deb
WEBSITE := build/web
RUN := run
# Where `make play-windows` plays: scores.dat and replaced pictures live here, out of build/.
RUN_WINDOWS := run-windows

# Runs ninja in folder $(1) on targets $(2) with its lines kept in a log, shown only if it fails.
quiet_ninja = ninja -C $(1) -j $(JOBS) $(2) >$(1)/make-ninja.log 2>&1 || { cat $(1)/make-ninja.log >&2; exit 1; }

help: ## lists these commands (also what bare `make` does)
	@echo "make COMMAND [JOBS=n], where COMMAND is one of:"
	@sed -n 's/^\([a-z][a-z0-9-]*\):.*## \(.*\)$$/\1\t\2/p' $(firstword $(MAKEFILE_LIST)) | \
	  awk -F '\t' '{ printf "  %-18s %s\n", $$1, $$2 }'

$(NATIVE)/build.ninja:
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTRIX_TESTS=OFF >/dev/null

play: ## builds the Linux game and plays it from run/ (your scores.dat and pictures stay)
	@bash scripts/install-deps.sh play
	@$(MAKE) --no-print-directory $(NATIVE)/build.ninja
	ninja -C $(NATIVE) -j $(JOBS) zentrix
	@bash scripts/fill-run-folder.sh $(RUN) assets/*.bmp packaging/icons/*.png
	cd $(RUN) && ../$(NATIVE)/src/platform/gtk/zentrix

test: ## builds everything with sanitizers in build/test and runs every test
	@bash scripts/install-deps.sh test
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTRIX_WERROR=ON -DZENTRIX_SANITIZE=ON >/dev/null
	JOBS=$(JOBS) ninja -C $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

# A long soak: FRAMES frames of random play from SEED (a new seed each time unless given), built
# with ASan and UBSan in a folder of its own. ASan's quarantine is off so that RSS shows what the
# game itself holds.
FRAMES ?= 1000000
SEED ?= $(shell date +%s)
soak: ## plays FRAMES (1000000) frames of random play from SEED, checking every rule
	@bash scripts/install-deps.sh soak
	cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTRIX_WERROR=ON -DZENTRIX_SANITIZE=ON >/dev/null
	ninja -C build/soak -j $(JOBS) soak
	ASAN_OPTIONS=quarantine_size_mb=0 build/soak/tests/soak/soak --frames $(FRAMES) --seed $(SEED)

# Only what the benchmarks need, built quietly; each reports the median of five runs. Then the GTK
# present in a real window under Xvfb, key to screen in the GTK build and the Windows build under
# Wine, and the browser's program in Chromium, WebKit and Firefox.
# Debian builds libbenchmark without NDEBUG, so it warns "Library was built as DEBUG" on every
# run: its checks run between the timed batches, and the timed loops are the benches' own code,
# built here in Release; the warning is said once, here, instead.
bench: ## runs the benchmarks, the GTK present, key to screen and the page's frames (bench/README.md)
	@bash scripts/install-deps.sh bench
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTRIX_TESTS=OFF \
	  -DZENTRIX_BENCH=ON >/dev/null
	@$(call quiet_ninja,build/bench,benches)
	@echo "(Debian's libbenchmark is built with its own checks on, outside the timed loops)"
	@for b in build/bench/bench/*_bench; do echo "== $$b"; (cd assets && ../$$b \
	  --benchmark_min_time=0.2 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	  --benchmark_display_aggregates_only=true 2>&1) | \
	  grep -v -E '_(mean|stddev)|^\*\*\*WARNING\*\*\* Library was built as DEBUG'; done
	@echo "== the GTK present in the running game"
	bash bench/measure_gtk_present.sh build/bench/src/platform/gtk/zentrix_frametime assets
	@echo "== key to screen: the GTK build"
	ninja -C build/bench -j $(JOBS) zentrix >/dev/null
	bash bench/measure_key_to_screen.sh build/bench/bench/key_to_screen/key_to_screen \
	  build/bench/src/platform/gtk/zentrix assets
	@echo "== key to screen: the Windows build under Wine"
	JOBS=$(JOBS) bash scripts/build-windows.sh --exe-only build/bench-windows
	bash bench/measure_key_to_screen.sh build/bench/bench/key_to_screen/key_to_screen \
	  build/bench-windows/src/platform/win32/zentrix.exe assets
	@echo "== the browser's program in Chromium, WebKit and Firefox: frame period; the heaviest frame in Chromium"
	JOBS=$(JOBS) bash scripts/build-web.sh build/web-build $(WEBSITE)
	/usr/bin/python3 bench/measure_web_frames.py $(WEBSITE) --heaviest build/web-build/bench-site

# libFuzzer targets built with clang, ASan and UBSan, each run FUZZ_SECONDS (fuzz/CMakeLists.txt).
FUZZ_SECONDS ?= 600
fuzz: ## runs each libFuzzer target for FUZZ_SECONDS (600) from its committed seeds
	@bash scripts/install-deps.sh fuzz
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DZENTRIX_FUZZ=ON -DZENTRIX_TESTS=OFF >/dev/null
	ninja -C build/fuzz -j $(JOBS) fuzzers
	bash scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS)

windows: ## cross-builds zentrix.exe and packs build/windows/zentrix-windows.zip
	@bash scripts/install-deps.sh windows
	bash scripts/build-windows.sh

# The installer for Windows players: build/windows/zentrix-setup.exe.
windows-installer: ## cross-builds zentrix.exe and packs its installer, build/windows/zentrix-setup.exe
	@bash scripts/install-deps.sh windows
	bash scripts/build-windows.sh --installer

play-windows: ## cross-builds zentrix.exe as make windows does, then plays it under Wine from run-windows/
	@bash scripts/install-deps.sh play-windows
	bash scripts/build-windows.sh
	bash scripts/play-windows.sh build/windows $(RUN_WINDOWS)

# The browser's program: build/web holds the page and all it loads (static files), built with
# emscripten in build/web-build. play-web serves it on loopback and opens it in a browser.
PORT ?= 8019
web: ## builds the browser's page into build/web with emscripten
	@bash scripts/install-deps.sh web
	JOBS=$(JOBS) bash scripts/build-web.sh build/web-build $(WEBSITE)
	@du -sh $(WEBSITE)

play-web: web ## builds the page as make web does, then serves it on http://127.0.0.1:PORT/ (8019)
	@echo "Zentrix! in a browser: http://127.0.0.1:$(PORT)/ (Ctrl+C stops the server)"
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && command -v xdg-open >/dev/null; then \
	  (sleep 1; xdg-open http://127.0.0.1:$(PORT)/ >/dev/null 2>&1) & fi
	python3 -m http.server --bind 127.0.0.1 --directory $(WEBSITE) $(PORT)

# The Debian package, from a Release build with Debian's hardening flags.
deb: ## builds the Debian package into build/deb/package
	@bash scripts/install-deps.sh deb
	DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	cmake -S . -B $(DEBBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTRIX_TESTS=OFF \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	ninja -C $(DEBBUILD) -j $(JOBS)
	rm -f $(DEBBUILD)/package/*.deb
	cpack --config $(DEBBUILD)/CPackConfig.cmake -B $(DEBBUILD)/package >/dev/null
	@ls $(DEBBUILD)/package/*.deb

# The same package for arm64 (a Raspberry Pi on 64-bit Raspberry Pi OS), cross-built with
# Debian's cross toolchain against the arm64 GTK 3 (scripts/build-arm64.sh).
deb-arm64: ## cross-builds the Debian package for arm64 (a Raspberry Pi) into build/deb-arm64
	@bash scripts/install-deps.sh deb-arm64
	JOBS=$(JOBS) bash scripts/build-arm64.sh build/deb-arm64

# Regenerates the committed font and pictures.
font: ## bakes the committed font (src/raster/font_data.cpp) again
	cmake -S . -B $(TESTBUILD) -G Ninja >/dev/null && ninja -C $(TESTBUILD) -j $(JOBS) bake_font
	$(TESTBUILD)/tools/bake_font/bake_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf src/raster/font_data.cpp

assets: ## draws the committed pictures and the desktop icon again
	cmake -S . -B $(TESTBUILD) -G Ninja >/dev/null && ninja -C $(TESTBUILD) -j $(JOBS) make_assets
	$(TESTBUILD)/tools/make_assets/make_assets assets packaging/icons

# Redraws the pictures of README.md: the game played headless with a fixed seed, the same bytes on
# every run. The page in headless Chromium plays in real time and differs on every run, so
# docs/web.png and the phone's pictures (docs/web-phone*.png) are made again only when asked for by
# name.
screenshots: ## draws README's pictures of the game again (docs/*.png but the page's; the same each run)
	@bash scripts/install-deps.sh bench
	cmake -S . -B $(TESTBUILD) -G Ninja >/dev/null && ninja -C $(TESTBUILD) -j $(JOBS) screenshots
	$(TESTBUILD)/tools/screenshots/screenshots assets docs

web-screenshot: ## takes docs/web.png and docs/web-phone*.png again: the page in headless Chromium (new each run)
	@bash scripts/install-deps.sh bench
	@$(MAKE) --no-print-directory web
	/usr/bin/python3 tools/screenshots/web_screenshot.py $(WEBSITE) docs/web.png
	/usr/bin/python3 tools/screenshots/web_phone_screenshots.py $(WEBSITE) docs

# Regenerates the hand-made seeds of the BMP fuzz target.
fuzz-seeds: ## writes the hand-made BMP fuzz seeds again
	cmake -S . -B $(TESTBUILD) -G Ninja >/dev/null && ninja -C $(TESTBUILD) -j $(JOBS) make_bmp_seeds
	$(TESTBUILD)/fuzz/make_bmp_seeds fuzz/corpus/bmp

# The build only: the folders the games play from hold the player's scores.dat and pictures.
clean: ## removes build/ (every build); run/ and run-windows/ stay
	rm -rf build

clean-run: ## removes run/ and run-windows/: the scores.dat and pictures of make play and play-windows
	@for d in $(RUN) $(RUN_WINDOWS); do \
	  if [ -e $$d ]; then echo "Removing $$d/: $$(ls -A $$d | tr '\n' ' ')"; rm -rf $$d; fi; done
