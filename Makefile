# The two set-up commands: `make play` and `make test`. Both install missing packages first
# (as root) or print the exact install command and stop.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_ARGS ?= --headless --scene demo --frames 300 --seed 1

.PHONY: play test build bench deps clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/brindlewick $(PLAY_ARGS)

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
