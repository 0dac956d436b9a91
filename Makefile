# The two commands: `make demo` runs the main job, `make test` runs every test.
.PHONY: all deps native win32 test demo kitroll census install gui bench fuzz clean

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

# The kitroll command for users, optimised and without sanitizers, as
# build/release/bin/kitroll: configures the release tree once, builds only kitroll, what it
# needs and its man page, and says something only when something is wrong.
kitroll:
	@log=$$(scripts/install-deps 2>&1) || { echo "$$log" >&2; exit 1; }
	@test -f build/release/build.ninja || \
	  { log=$$(cmake --preset release 2>&1) || { echo "$$log" >&2; exit 1; }; }
	@log=$$(cmake --build --preset release --target kitroll kitroll_man_page 2>&1) || { echo "$$log" >&2; exit 1; }

# make census MODEL=FILE, or make census MODEL=FILE ARGS="--no-explode ...": kitroll census;
# stdout holds the census alone.
census:
	@test -n "$(MODEL)" || { echo 'usage: make census MODEL=FILE, or make census MODEL=FILE ARGS="--format csv"' >&2; exit 2; }
	@$(MAKE) --no-print-directory kitroll
	@build/release/bin/kitroll census "$(MODEL)" $(ARGS)

# make install [PREFIX=/usr/local] [DESTDIR=]: the optimised kitroll into PREFIX/bin, its model
# reader into PREFIX/libexec/kitroll and its man page into PREFIX/share/man/man1, under
# DESTDIR when it is set, as CMake's own install takes them.
PREFIX ?= /usr/local
install: kitroll
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --component kitroll

gui: win32
	@scripts/gui

bench: deps
	@scripts/run-bench

fuzz: deps
	@scripts/run-fuzz

clean:
	rm -rf build out
