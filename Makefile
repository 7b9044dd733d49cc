# The two set-up commands: `make play` and `make test`. Both install missing packages first
# (as root) or print the exact install command and stop.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The game starts at its boot scene (consent, then the campaign's first level or the menu).
PLAY_ARGS ?=
# `make fuzz`: seconds per fuzz target, and how many targets run at once.
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1

.PHONY: play test build bench fuzz package deps clean format

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Opens the window on the boot scene (see PLAY_ARGS). Without a display (no DISPLAY or WAYLAND_DISPLAY)
# it says so and plays the first level's solution headless instead, printing the result.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/release/brindlewick $(PLAY_ARGS); \
	else \
	  echo "make play: no display found (DISPLAY and WAYLAND_DISPLAY are empty), so no window can open;"; \
	  echo "make play: playing the first level's solution headless instead:"; \
	  build/release/brindlewick --headless --scene c1 --input content/solutions/c1.txt --report; \
	fi

# The sources must be in the project's style (`make format` rewrites them).
test: deps
	scripts/format --check
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)

# The Debian package of the Release build: build/release/brindlewick_VERSION_ARCH.deb (see docs/install.md).
package: build
	cmake --build --preset release --target package

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

# The libFuzzer targets (clang), each run for FUZZ_SECONDS; see docs/fuzzing.md.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_PARALLEL=$(FUZZ_PARALLEL) scripts/fuzz

# Rewrites the C++ sources in the project's style (.clang-format).
format: deps
	scripts/format

clean:
	rm -rf build
