# Fendra: build, play and test the Win32 game from Linux (mingw-w64 + Wine).
#   make run   install what is missing, build wallo.exe and play it under Wine
#   make test  install what is missing, build everything and run every test
#   make dist  the Windows release zip under dist/
#   make deb   the Debian packages (the game, the world table's service) under dist/ (ARCH=arm64 too)
#   make web   the page (WebAssembly) under dist/web; make web-serve serves it on 127.0.0.1
#   make board the world table (fendra-board) on 127.0.0.1:8080, on SQLite, serving the page too
#   make bench the benchmark figures, written to docs/benchmarks.md
#   make fuzz  fuzz the music decoding, the high-score file and the replays for FUZZ_SECONDS
#   make corpus make the replays every build must verify alike again (tests/replays)
#   make demo  one game with the autopilot, headless; screenshots in dist/screenshots
#   make soak  30 minutes of games with the autopilot, memory sampled; figures in docs/
#   make faults plant each fault of tests/faults/faults.txt and name any no test catches
# Where the machine runs no 32-bit x86 code, the Wine steps use the 64-bit
# build of the same sources; WINE_BITS=64 asks for it on any machine.
SHELL := /bin/bash
VERSION := $(shell scripts/version.sh)
JOBS := $(shell nproc)

NATIVE_BUILD := build/native
BOARD_BUILD := build/board
ARM64_BUILD := build/arm64
WEB_BUILD := build/web
WEB_DIST := dist/web
WEB_PORT := 8620
BOARD_LISTEN := 127.0.0.1:8080
# The world table's database: a file of the player's, kept out of the build.
BOARD_DB := sqlite:.cache/board/board.db
VORBIS_WASM := .cache/vorbis-wasm32
# Debian's emscripten runs its JavaScript tools with node, which finds
# Debian's node modules (acorn) only through NODE_PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
WIN32_BUILD := build/win32
WIN64_BUILD := build/win64
PLAY_HOME := .cache/play
VORBIS_PREFIX := .cache/vorbis-i686
VORBIS64_PREFIX := .cache/vorbis-x86_64

# Which Windows programs Wine runs here, asked once: 32, 64 (a kernel that
# refuses every i386 program) or none (no x86 at all).
ifndef WINE_BITS
WINE_BITS := $(shell scripts/wine-bits.sh)
endif
export WINE_BITS
ifeq ($(WINE_BITS),64)
WINE_TARGET := win64
WINE_BUILD := $(WIN64_BUILD)
WINE_SUFFIX := -64
ifeq ($(origin WINE_BITS),file)
WINE_SAYS := this machine cannot run 32-bit x86 programs; the Windows tests run on the 64-bit build
else
WINE_SAYS := WINE_BITS=64: the Windows tests run on the 64-bit build
endif
else
WINE_TARGET := win32
WINE_BUILD := $(WIN32_BUILD)
WINE_SUFFIX :=
endif
# Stops a Wine step with the reason where no Wine can run.
WINE_CHECK := scripts/wine-check.sh
TEST_PREFIX := .cache/wine-test$(WINE_SUFFIX)
WESTERN_PREFIX := .cache/wine-test-western$(WINE_SUFFIX)
BENCH_PREFIX := .cache/wine-bench$(WINE_SUFFIX)
TEST64_PREFIX := .cache/wine-test-64
STEP_SECONDS := 60
EXE := $(WIN32_BUILD)/bin/wallo.exe
ZIP := dist/wallo-$(VERSION)-win32.zip
ARCH := $(shell dpkg --print-architecture)

.PHONY: all deps native win32 win64 arm64 web web-serve board build test bench fuzz corpus demo soak faults run dist deb \
  format clean
FUZZ_SECONDS := 600

all: build

deps:
	@scripts/deps.sh
	@scripts/build-vorbis.sh i686-w64-mingw32 $(VORBIS_PREFIX)

native: deps
	@cmake -S . -B $(NATIVE_BUILD) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(NATIVE_BUILD) -j$(JOBS)

win32: deps
	@cmake -S . -B $(WIN32_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
	  -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WIN32_BUILD) -j$(JOBS)

# The 64-bit Windows build: every program and test program of the 32-bit
# one, for x86-64, with its own static Ogg Vorbis.
win64: deps
	@scripts/build-vorbis.sh x86_64-w64-mingw32 $(VORBIS64_PREFIX)
	@cmake -S . -B $(WIN64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WIN64_BUILD) -j$(JOBS)

build: native win32

# The portable code, the screens and the Linux program cross-built for
# arm64; make test runs their tests under qemu-user. (The tune's decoded
# bytes are compared with oggdec's only natively: floating point rounds
# differently on arm64. The Xvfb test needs the program to run natively.)
arm64: deps
	@scripts/deps.sh arm64
	@cmake -S . -B $(ARM64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(ARM64_BUILD) -j$(JOBS)

# The page: the same game compiled to WebAssembly with Debian's emscripten
# (libogg and libvorbis built with emcc), a static site in dist/web.
web:
	@scripts/deps.sh web
	@scripts/build-vorbis.sh wasm32 $(VORBIS_WASM)
	@$(EMSCRIPTEN_ENV) cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
	  -DVORBIS_WASM_PREFIX=$(CURDIR)/$(VORBIS_WASM) >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	@rm -rf $(WEB_DIST) && mkdir -p $(dir $(WEB_DIST)) && cp -a $(WEB_BUILD)/site $(WEB_DIST)
	@echo "web: the page is in $(WEB_DIST) (make web-serve serves it)"

web-serve: web
	@node web/serve.mjs $(WEB_DIST) $(WEB_PORT)

# The board's release build: no sanitizers, no tests.
board: deps web
	@cmake -S . -B $(BOARD_BUILD) -DCMAKE_BUILD_TYPE=Release -DFENDRA_TESTS=OFF >/dev/null
	@cmake --build $(BOARD_BUILD) --target fendra-board -j$(JOBS)
	@mkdir -p .cache/board
	@echo "board: the world table and the page on http://$(BOARD_LISTEN)/ (Ctrl+C ends it)"
	@$(BOARD_BUILD)/fendra-board --listen $(BOARD_LISTEN) --db $(BOARD_DB) --site $(WEB_DIST)

# First the native tests (the Linux program under Xvfb, its package
# installed and played by a new user, and the page in Debian's chromium,
# among them), then the arm64 build's under qemu-user. Then the Wine stage,
# on the 32-bit build or, where 32-bit code cannot run, the 64-bit one: the
# Wine tests on a Japanese Windows with the exe's file checks (label exe),
# and in the same prefix the native frames and INI readings compared with
# the Windows program's (native tests labelled wine); then the western tests
# on a Western Windows (code page 1252) in a prefix of its own. Where the
# 64-bit stage runs, the file checks of the 32-bit exe that ships still run
# (they read the file only; ctest itself would start the 32-bit test
# programs to list their tests). Where the 32-bit stage runs, the 64-bit
# build's unit tests follow, so that its path never rots unseen.
test: build arm64 web win64
	cd $(NATIVE_BUILD) && ctest --output-on-failure -LE wine
	cd $(ARM64_BUILD) && ctest --output-on-failure -LE 'wine|deb' \
	  -E 'LinuxProgram|GivesTheBytesAnIndependentDecoderGives'
	@$(WINE_CHECK)
ifeq ($(WINE_BITS),64)
	@echo "$(WINE_SAYS)"
	scripts/check-exe.sh $(EXE) i686 && tests/dist/check-dist.sh $(EXE)
endif
	cd $(WINE_BUILD) && ../../scripts/wine-session.sh ../../$(TEST_PREFIX) bin/keepalive.exe \
	  ctest --output-on-failure -LE western
	cd $(NATIVE_BUILD) && WINDOWS_BIN=$(CURDIR)/$(WINE_BUILD)/bin ../../scripts/wine-session.sh \
	  ../../$(TEST_PREFIX) ../../$(WINE_BUILD)/bin/keepalive.exe ctest --output-on-failure -L wine
	cd $(WINE_BUILD) && WINE_LOCALE=en_US.UTF-8 ../../scripts/wine-session.sh \
	  ../../$(WESTERN_PREFIX) bin/keepalive.exe ctest --output-on-failure -L western
ifneq ($(WINE_BITS),64)
	cd $(WIN64_BUILD) && WINE_BITS=64 ../../scripts/wine-session.sh ../../$(TEST64_PREFIX) \
	  bin/keepalive.exe ctest --output-on-failure -L 'wine|exe'
endif

# Figures, not tests: decoding, game steps, painting, CPU share, heap
# allocations and launch times, written to docs/benchmarks.md.
bench: build $(WINE_TARGET) web
	@$(WINE_CHECK) "make bench"
	@scripts/bench.sh $(WINE_BUILD) $(NATIVE_BUILD) docs/benchmarks.md $(BENCH_PREFIX) $(STEP_SECONDS)

# libFuzzer over ov_open and the decode loop, and over the high-score
# file's reader and writer, with ASan and UBSan.
fuzz:
	@scripts/deps.sh fuzz
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# The replays' corpus, made again by its maker: after a change of the rules
# (and of their version), or of the players.
corpus: native
	@rm -f tests/replays/corpus/*.replay tests/replays/bad/*.replay tests/replays/daily/*.replay
	@mkdir -p tests/replays/daily
	@$(NATIVE_BUILD)/make_corpus tests/replays/corpus tests/replays/bad tests/replays/daily

demo: $(WINE_TARGET)
	@$(WINE_CHECK) "make demo"
	@scripts/demo.sh $(WINE_BUILD) dist/screenshots $(TEST_PREFIX)

# Not part of make test: each planted fault rebuilds a scratch copy and runs
# the native tests; FAULTS_WINE=1 adds the Wine and end-to-end faults,
# FAULTS_WEB=1 the page's (checked in chromium).
faults: build $(if $(FAULTS_WEB),web)
	@scripts/faults.py $(if $(FAULTS_WINE),--wine) $(if $(FAULTS_WEB),--web)

SOAK_SECONDS := 1800
soak: $(WINE_TARGET)
	@$(WINE_CHECK) "make soak"
	@scripts/soak.sh $(WINE_BUILD) $(SOAK_SECONDS) docs/soak.md $(TEST_PREFIX)

run: $(WINE_TARGET)
	@$(WINE_CHECK) "make run"
	@scripts/play.sh $(WINE_BUILD)/bin $(PLAY_HOME)

dist: win32
	@scripts/make-dist.sh $(EXE) $(ZIP)

# The Debian packages, built by debhelper: the Linux program and the world
# table's service (with the page); ARCH=arm64 cross-builds them.
deb: deps web
	@scripts/deps.sh $(ARCH)
	@scripts/build-deb.sh $(ARCH)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build dist
