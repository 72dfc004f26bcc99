# Cubetown: the two commands of the README, and the builds behind them.
#   make play   installs what is needed, builds the release game and starts it in a window
#   make test   installs what is needed, builds the debug configuration and runs the tests
#               (SANITIZE=ON: the same suite built and run under address + undefined sanitizers)
# Also: make test-asan (the same as make test SANITIZE=ON), make bench, make check-assets,
# make fuzz-build / make fuzz (the readers of outside files under libFuzzer, see fuzz/).

JOBS ?= $(shell nproc)
# CI builds with WERROR=ON: every warning stops the build. Players build without it.
WERROR ?= OFF
SANITIZE ?= OFF
CMAKE_GEN = -G Ninja
CMAKE_FLAGS = $(CMAKE_GEN) -DCUBETOWN_WERROR=$(WERROR)

.PHONY: deps debug release asan play test test-asan bench check-assets fuzz-build fuzz clean

deps:
	./tools/install-deps.sh

debug: deps
	cmake -S . -B build/debug $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug
	cmake --build build/debug -j $(JOBS)

release: deps
	cmake -S . -B build/release $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DCUBETOWN_TESTS=OFF -DCUBETOWN_BENCH=ON
	cmake --build build/release -j $(JOBS)

asan: deps
	cmake -S . -B build/asan $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Asan
	cmake --build build/asan -j $(JOBS)

# The game starts at its first scene, the splash, as a plain `cubetown` does.
PLAY_ARGS ?=

play: release
	./build/release/src/cubetown $(PLAY_ARGS)

# Under the sanitizers, Mesa's software driver is loaded by hand before the tests: otherwise it is
# unloaded when a GL context ends and the leak checker reports its leftovers as leaks from an
# unknown module.
MESA_DRIVER := $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))
ifeq ($(SANITIZE),ON)
TEST_BUILD = asan
TEST_ENV = LD_PRELOAD=$(MESA_DRIVER) ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 \
  UBSAN_OPTIONS=print_stacktrace=1
else
TEST_BUILD = debug
TEST_ENV =
endif

test: $(TEST_BUILD)
	$(TEST_ENV) ctest --test-dir build/$(TEST_BUILD) --output-on-failure -j $(JOBS)

test-asan:
	$(MAKE) test SANITIZE=ON

bench: release
	./tools/bench.sh

# The fuzz targets: clang, address + undefined sanitizers, libFuzzer. Only the targets and what
# they link are built.
fuzz-build: deps
	cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DCUBETOWN_TESTS=OFF -DCUBETOWN_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzz-scene fuzz-prefs fuzz-input

# Each target for FUZZ_SECONDS (CI runs them for 60 s each).
FUZZ_SECONDS ?= 900

fuzz: fuzz-build
	./tools/fuzz.sh $(FUZZ_SECONDS)

check-assets: release
	./build/release/src/cubetown --check-assets

clean:
	rm -rf build
