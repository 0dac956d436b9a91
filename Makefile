# The two commands: `make demo` runs the main job, `make test` runs every test.
.PHONY: all deps native win32 test demo census gui bench fuzz clean

all: native win32

deps:
	@scripts/install-deps

native: deps
	cmake --preset native
	cmake --build --preset native

win32: deps
	cmake --preset win32
	cmake --build --preset win32

test: deps
	@scripts/run-tests

# Builds only what the demo runs (the `demo` target: Kitroll.dlu, minihost.exe, core.dll),
# quietly: configure and build say something only when something is wrong.
demo: deps
	@echo "demo: building Kitroll.dlu, minihost.exe and core.dll in build/win32"
	@cmake --preset win32 >/dev/null
	@log=$$(cmake --build --preset win32 --target demo 2>&1) || { echo "$$log"; exit 1; }
	@scripts/demo

# make census MODEL=FILE [ARGS="--no-explode ..."]: scripts/census; the builds report on
# stderr, so that stdout holds the census alone.
census:
	@test -n "$(MODEL)" || { echo 'usage: make census MODEL=FILE [ARGS="..."]' >&2; exit 2; }
	@$(MAKE) --no-print-directory native win32 >&2
	@scripts/census "$(MODEL)" $(ARGS)

gui: win32
	@scripts/gui

bench: deps
	@scripts/run-bench

fuzz: deps
	@scripts/run-fuzz

clean:
	rm -rf build out
