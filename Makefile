# The two set-up commands: `make play` and `make test`. Both install missing packages first
# (as root) or print the exact install command and stop.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_ARGS ?= --scene test_level

.PHONY: play test build bench deps clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Opens the window on the test level. Without a display (no DISPLAY or WAYLAND_DISPLAY) it says so
# and plays the level's solution headless instead, printing the result.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/release/brindlewick $(PLAY_ARGS); \
	else \
	  echo "make play: no display found (DISPLAY and WAYLAND_DISPLAY are empty), so no window can open;"; \
	  echo "make play: playing the test level's solution headless instead:"; \
	  build/release/brindlewick --headless --scene test_level --input content/solutions/test_level.txt --report; \
	fi

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
