# Tumbrix 2: `make run` to play, `make test` to run every test. Each target is a thin door to
# ./run and the scripts in scripts/, which work without make as well.
BUILD    ?= build
SANITIZE ?= OFF
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX   ?= /usr/local
DESTDIR  ?=
export BUILD SANITIZE JOBS CMAKE_FLAGS

.PHONY: setup build game run test bench soak levels-report install uninstall deb clean

setup:
	@bash scripts/setup test

build:
	@./run build

# The game alone: its packages and its build, no tests.
game:
	@./run game

run:
	@./run play $(ARGS)

test:
	@./run test

bench: build
	@cmake --build $(BUILD) --target bench

soak: build
	@cmake --build $(BUILD) --target soak

# The difficulty of every prepared level: build/levels-report.txt and build/levels-report.png.
levels-report: build
	@cmake --build $(BUILD) --target levels_report

# The executable, the game data, menu entry, software centre data, icons and manual page under
# $(DESTDIR)$(PREFIX); the installed game finds its data without --data. `make uninstall` with
# the same PREFIX and DESTDIR removes them again.
install:
	@bash scripts/install install "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

uninstall:
	@bash scripts/install uninstall "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

# The Debian packages (the game, its data, its symbols) in $(BUILD)/deb/, built in a tree of
# their own with Debian's flags; two builds of one commit give the same bytes.
deb:
	@bash scripts/setup deb
	@bash scripts/make-deb $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD).configure.log
