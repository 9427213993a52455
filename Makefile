# Fendra: build, play and test the Win32 game from Linux (mingw-w64 + Wine).
#   make run   install what is missing, build wallo.exe and play it under Wine
#   make test  install what is missing, build everything and run every test
#   make dist  the Windows release zip under dist/
#   make deb   the Debian package of the native program under dist/ (ARCH=arm64 too)
#   make web   the page (WebAssembly) under dist/web; make web-serve serves it on 127.0.0.1
#   make bench the benchmark figures, written to docs/benchmarks.md
#   make fuzz  fuzz the music decoding and the high-score file for FUZZ_SECONDS (default 600)
#   make demo  one game with the autopilot, headless; screenshots in dist/screenshots
#   make soak  30 minutes of games with the autopilot, memory sampled; figures in docs/
#   make faults plant each fault of tests/faults/faults.txt and name any no test catches
SHELL := /bin/bash
VERSION := $(shell scripts/version.sh)
JOBS := $(shell nproc)

NATIVE_BUILD := build/native
ARM64_BUILD := build/arm64
WEB_BUILD := build/web
WEB_DIST := dist/web
WEB_PORT := 8620
VORBIS_WASM := .cache/vorbis-wasm32
# Debian's emscripten runs its JavaScript tools with node, which finds
# Debian's node modules (acorn) only through NODE_PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
WIN32_BUILD := build/win32
PLAY_HOME := .cache/play
VORBIS_PREFIX := .cache/vorbis-i686
TEST_PREFIX := .cache/wine-test
WESTERN_PREFIX := .cache/wine-test-western
BENCH_PREFIX := .cache/wine-bench
STEP_SECONDS := 60
EXE := $(WIN32_BUILD)/bin/wallo.exe
ZIP := dist/wallo-$(VERSION)-win32.zip
ARCH := $(shell dpkg --print-architecture)
DEB := dist/fendra_$(VERSION)_$(ARCH).deb

.PHONY: all deps native win32 arm64 web web-serve build test bench fuzz demo soak faults run dist deb \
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
	@rm -rf $(WEB_DIST) && mkdir -p $(dir $(WEB_DIST)) && cp -r $(WEB_BUILD)/site $(WEB_DIST)
	@echo "web: the page is in $(WEB_DIST) (make web-serve serves it)"

web-serve: web
	@node web/serve.mjs $(WEB_DIST) $(WEB_PORT)

# First the native tests (the Linux program under Xvfb, its package
# installed and played by a new user, and the page in Debian's chromium,
# among them), then the arm64 build's
# under qemu-user; then the Wine tests on a Japanese Windows, and in the same
# prefix the native frames and INI readings compared with the Windows
# program's (native tests labelled wine); then the western tests on a
# Western Windows (code page 1252) in a prefix of its own.
test: build arm64 web
	cd $(NATIVE_BUILD) && ctest --output-on-failure -LE wine
	cd $(ARM64_BUILD) && ctest --output-on-failure -LE 'wine|deb' \
	  -E 'LinuxProgram|GivesTheBytesAnIndependentDecoderGives'
	cd $(WIN32_BUILD) && ../../scripts/wine-session.sh ../../$(TEST_PREFIX) bin/keepalive.exe \
	  ctest --output-on-failure -LE western
	cd $(NATIVE_BUILD) && ../../scripts/wine-session.sh ../../$(TEST_PREFIX) \
	  ../win32/bin/keepalive.exe ctest --output-on-failure -L wine
	cd $(WIN32_BUILD) && WINE_LOCALE=en_US.UTF-8 ../../scripts/wine-session.sh \
	  ../../$(WESTERN_PREFIX) bin/keepalive.exe ctest --output-on-failure -L western

# Figures, not tests: decoding, game steps, painting, CPU share, heap
# allocations and launch times, written to docs/benchmarks.md.
bench: build web
	@scripts/bench.sh $(WIN32_BUILD) $(NATIVE_BUILD) docs/benchmarks.md $(BENCH_PREFIX) $(STEP_SECONDS)

# libFuzzer over ov_open and the decode loop, and over the high-score
# file's reader and writer, with ASan and UBSan.
fuzz:
	@scripts/deps.sh fuzz
	@scripts/fuzz.sh $(FUZZ_SECONDS)

demo: win32
	@scripts/demo.sh $(WIN32_BUILD) dist/screenshots $(TEST_PREFIX)

# Not part of make test: each planted fault rebuilds a scratch copy and runs
# the native tests; FAULTS_WINE=1 adds the Wine and end-to-end faults,
# FAULTS_WEB=1 the page's (checked in chromium).
faults: build $(if $(FAULTS_WEB),web)
	@scripts/faults.py $(if $(FAULTS_WINE),--wine) $(if $(FAULTS_WEB),--web)

SOAK_SECONDS := 1800
soak: win32
	@scripts/soak.sh $(WIN32_BUILD) $(SOAK_SECONDS) docs/soak.md $(TEST_PREFIX)

run: win32
	@scripts/play.sh $(WIN32_BUILD)/bin $(PLAY_HOME)

dist: win32
	@scripts/make-dist.sh $(EXE) $(ZIP)

# The Linux package of the native program; ARCH=arm64 cross-builds it.
deb: deps
	@scripts/deps.sh $(ARCH)
	@scripts/make-deb.sh $(ARCH) $(VERSION) $(DEB)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build dist
