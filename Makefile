# Tumbrix 2: `make run` to play, `make test` to run every test.
BUILD    ?= build
SANITIZE ?= OFF
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX   ?= /usr/local
DESTDIR  ?=

.PHONY: setup configure build run test bench levels-report install deb clean

setup:
	@bash scripts/setup

# Configures only a new tree or one asked for with other settings: Ninja itself runs CMake again
# when a CMakeLists.txt changes, and a configure with nothing new would only cost time.
CONFIGURE_ARGS = -G Ninja -DVEXEL_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS)

configure: setup
	@if [ ! -f $(BUILD)/build.ninja ] || [ "$$(cat $(BUILD)/.configure-args 2>/dev/null)" != "$(CONFIGURE_ARGS)" ]; then \
	  cmake -S . -B $(BUILD) $(CONFIGURE_ARGS) > $(BUILD).configure.log 2>&1 || { cat $(BUILD).configure.log; exit 1; }; \
	  echo "$(CONFIGURE_ARGS)" > $(BUILD)/.configure-args; \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/game/tumbrix2 $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) --target bench

soak: build
	@cmake --build $(BUILD) --target soak

# The difficulty of every prepared level: build/levels-report.txt and build/levels-report.png.
levels-report: build
	@cmake --build $(BUILD) --target levels_report

# The executable, the game data, menu entry, software centre data, icons and manual page under
# $(DESTDIR)$(PREFIX); the installed game finds its data without --data.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the installed tree (prefix /usr), in $(BUILD)/deb/.
deb: build
	@bash scripts/make-deb $(BUILD)

clean:
	rm -rf $(BUILD)
