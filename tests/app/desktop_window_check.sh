#!/usr/bin/env bash
# The game window on real desktops, driven as a player would with real pointer input:
#   maximise    under openbox, a double click on the title bar takes the window to full screen,
#               the picture fills the display (letterboxed, not cropped); the options screen's
#               Window / Full Screen button puts it back at 800 x 600
#   hidpi       a desktop scale of 2 (Xft.dpi 192, or GDK_SCALE=2) gives a 1600 x 1200 window
#               whose picture is every pixel of the 800 x 600 one doubled, and window pixels map
#               back to picture pixels exactly (read from the --record file)
#   nowm        with no window manager, full screen cannot happen: the game falls back to the
#               800 x 600 window and the picture is whole
#   wayland     under weston the game uses SDL's Wayland driver and runs; under weston's headless
#               back end (no seat, which SDL's Wayland driver cannot start on) it takes X11
#   savebox     a save that cannot be read: its notice comes up over a window that already bears
#               the game's name, broken into lines no wider than the window, and once it is
#               closed the title screen plays
#   seed        two live runs start Relaxed games on different boards, and each recording names
#               the seed that replays its run
# Usage: desktop_window_check.sh GAME_EXE GAME_FOLDER [CASE...]   (every case when none is named)
set -euo pipefail

exe=$1
game_folder=$2
shift 2
cases=${*:-maximise hidpi nowm wayland savebox seed}

work=$(mktemp -d "${TMPDIR:-/tmp}/tumbrix2_window_XXXXXX")
pids=()
cleanup() {
  # The game first, the X server last; whatever does not end in 10 s is killed.
  local index
  for ((index = ${#pids[@]} - 1; index >= 0; index--)); do
    local pid=${pids[index]}
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "desktop_window_check: $*" >&2; exit 1; }

# A private game folder: links to the generated data, a copy of the level files and layouts.
game="$work/game"
mkdir -p "$game/resources"
for entry in art sound fonts icon.ico; do ln -s "$game_folder/$entry" "$game/$entry"; done
find "$game_folder/resources" -maxdepth 1 -type f \( -name '*.dat' -o -name '*.but' -o -name '*.txt' \) \
  ! -name gamestate.dat ! -name hiscoreuser.dat ! -name translation.txt ! -name '*.tmp*' \
  -exec cp {} "$game/resources/" \;

# The X server (a free display number of its own) with a 2560 x 1440 screen. NOTE: -noreset, or
# the server starts over whenever its last client leaves (between two window managers, say) and
# a client that connects meanwhile is refused.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
xdpyinfo > /dev/null 2>&1 || fail "no X server"
# NOTE: in a sanitizer build, the window system's libraries (D-Bus, and what SDL loads and unloads
# again) keep blocks for the life of the process that the leak checker cannot name; our own code's
# leaks are checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A returning player: no introduction over the menus.
# NOTE: a home of its own as well: openbox, Mesa and fontconfig keep caches there.
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" TUMBRIX_DEBUG=1 HOME="$work/home" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_STATE_HOME="$work/home/.local/state"
mkdir -p "$HOME"
mkdir -p "$XDG_CONFIG_HOME/tumbrix2"
touch "$XDG_CONFIG_HOME/tumbrix2/first_run_done"
unset WAYLAND_DISPLAY GDK_SCALE

wm_pid=""
start_wm() {
  openbox > "$work/openbox.log" 2>&1 &
  wm_pid=$!
  pids+=("$wm_pid")
  for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}
stop_wm() {
  kill "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
}

game_pid=""
window=""
start_game() {  # environment assignments, then --options
  env "$@" --data "$game" > "$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  window=""
  # NOTE: polled, not --sync: a search that meets a window going away gives up with an X error.
  for _ in $(seq 400); do
    window=$(xdotool search --name '^Tumbrix 2$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window: $(cat "$work/game.log")"
  sleep 1.5  # the first frames, and the window manager's answer
}
# Waits (up to 10 s: the machine may be busy) for the window to have the size.
expect_size() {
  for _ in $(seq 200); do
    [ "$(size)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: the window is $(size), not $1"
}
stop_game() {
  kill -TERM "$game_pid"  # the quit message: the normal shutdown
  wait "$game_pid" || fail "the game did not end cleanly: $(cat "$work/game.log")"
}
# NOTE: SDL may replace the X window under its window (a renderer that needs another kind), so a
# window that has gone is looked up again by its title.
size() {
  if ! xwininfo -id "$window" > /dev/null 2>&1; then
    window=$(xdotool search --name '^Tumbrix 2$' 2>/dev/null | tail -1 || true)
  fi
  xwininfo -id "$window" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
# Mean brightness (0 to 1) of a region WxH+X+Y of a picture.
mean() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:; }
above() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }
# A press held for a few frames, as a hand does (the game reads the button once per frame).
press() { xdotool mousemove "$1" "$2" mousedown 1 sleep 0.3 mouseup 1; }
# Runs the command every half second until it succeeds, for up to 20 s (a sanitizer build on a
# busy machine draws slowly); false when it never did.
within() {
  for _ in $(seq 40); do
    "$@" && return 0
    sleep 0.5
  done
  return 1
}
letterboxed() {
  import -window root "$work/full.png"
  # Scaled by 2.4 to 1920 x 1440 between bars of 320: bars black, the picture whole.
  above 0.01 "$(mean "$work/full.png" 300x1440+0+0)" &&
    above "$(mean "$work/full.png" 1900x1440+330+0)" 0.05 &&
    above "$(mean "$work/full.png" 300x300+1900+1100)" 0.02
}
# The options screen's Window / Full Screen button, pressed until the window is back.
options_to_window() {
  press $((320 + 54 * 12 / 5)) $((136 * 12 / 5))  # Options
  sleep 1.5
  press $((320 + 270 * 12 / 5)) $((137 * 12 / 5))  # Window / Full Screen
  sleep 1
  [ "$(size)" = 800x600 ]
}
# A press at picture pixels (X, Y) of the 800 x 600 window.
window_press() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.3 mouseup 1; }
# FILE: the window's picture is sharp, every 2 x 2 block one picture pixel (the count of pixels
# that are not is left in $differing). NOTE: a picture read while the game sends a band of a
# frame can hold two frames; the check is made again on a new picture until one is whole.
doubled() {
  import -window "$window" "$1"
  convert "$1" -sample 800x600 -sample 1600x1200 "$work/resampled.png"
  differing=$(compare -metric AE "$1" "$work/resampled.png" null: 2>&1 || true)
  [ "$differing" = 0 ]
}
window_drawn() {  # FILE: the window's picture, once it shows more than black
  import -window "$window" "$1"
  above "$(mean "$1" "$2")" 0.05
}

for case in $cases; do
  echo "case $case"
  case $case in
    maximise)
      start_wm
      start_game "$exe" --windowed
      expect_size 800x600 "windowed"
      # The title bar: above the client area, inside the frame's top extent.
      read -r x y < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
      top=$(xprop -id "$window" _NET_FRAME_EXTENTS | awk -F', ' '{print $3}')
      xdotool mousemove $((x + 400)) $((y - top / 2)) click --repeat 2 --delay 80 1
      expect_size 2560x1440 "maximised"
      xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "not full screen"
      within letterboxed || fail "full screen: the picture is not whole between two bars"
      within options_to_window || fail "the options' switch left the window at $(size)"
      stop_game
      stop_wm
      ;;
    hidpi)
      start_wm
      for how in xft gdk; do
        if [ $how = xft ]; then
          echo 'Xft.dpi: 192' | xrdb -merge
          start_game "$exe" --windowed --record "$work/record.txt"
        else
          xrdb -remove
          start_game GDK_SCALE=2 "$exe" --windowed --record "$work/record.txt"
        fi
        expect_size 1600x1200 "$how"
        within window_drawn "$work/hidpi.png" 1600x1200+0+0 || fail "$how: nothing drawn"
        # Sharp: every 2 x 2 block is one picture pixel.
        within doubled "$work/hidpi.png" || fail "$how: $differing pixels are not doubled"
        xdotool mousemove --window "$window" 801 601
        sleep 0.3
        xdotool mousemove --window "$window" 201 1199
        sleep 0.3
        stop_game
        grep -qx 'move 400 300' "$work/record.txt" || fail "$how: (801, 601) is not (400, 300)"
        grep -qx 'move 100 599' "$work/record.txt" || fail "$how: (201, 1199) is not (100, 599)"
      done
      stop_wm
      ;;
    nowm)
      start_game "$exe" --fullscreen
      sleep 1
      expect_size 800x600 "without a window manager"
      # Cropped, the window would show the left bar of a 2560 x 1440 letterbox.
      within window_drawn "$work/nowm.png" 100x600+0+0 || fail "the picture is cropped"
      grep -q 'full screen refused' "$work/game.log" || fail "no fallback: $(cat "$work/game.log")"
      stop_game
      ;;
    wayland)
      export XDG_RUNTIME_DIR="$work/runtime"
      mkdir -m 0700 "$XDG_RUNTIME_DIR"
      # weston in the X server (its x11 back end gives it a seat), and headless (no seat).
      weston --no-config --backend=x11-backend.so --socket=wayland-game --width=1280 \
        --height=900 > "$work/weston.log" 2>&1 &
      pids+=($!)
      weston --no-config --backend=headless-backend.so --socket=wayland-headless \
        > "$work/weston-headless.log" 2>&1 &
      pids+=($!)
      for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/wayland-game" ] && [ -S "$XDG_RUNTIME_DIR/wayland-headless" ] && break
        sleep 0.05
      done
      compositor=""
      weston_window() {
        compositor=$(xwininfo -root -tree | awk '/"Weston Compositor/ {print $1; exit}')
        [ -n "$compositor" ]
      }
      within weston_window || fail "no weston window: $(cat "$work/weston.log")"
      # The empty desktop once weston's shell has painted it: two shots alike, not black.
      painted() {
        import -window "$compositor" "$work/weston-empty.png"
        sleep 0.5
        import -window "$compositor" "$work/weston-again.png"
        local changed
        changed=$(compare -metric AE "$work/weston-empty.png" "$work/weston-again.png" null: 2>&1 || true)
        above 5000 "${changed%% *}" && above "$(mean "$work/weston-empty.png" 1280x800+0+100)" 0.2
      }
      within painted || fail "weston's desktop was never painted"
      env -u DISPLAY WAYLAND_DISPLAY=wayland-game "$exe" --data "$game" --windowed \
        > "$work/wayland.log" 2>&1 &
      game_pid=$!
      pids+=("$game_pid")
      # The game's window shows on weston's output: most of its 800 x 600 pixels differ from
      # the empty desktop.
      shown() {
        import -window "$compositor" "$work/weston-game.png"
        local changed
        changed=$(compare -metric AE "$work/weston-empty.png" "$work/weston-game.png" null: 2>&1 || true)
        above "${changed%% *}" 300000
      }
      within shown || fail "no game picture under weston: $(cat "$work/wayland.log")"
      stop_game
      grep -q 'video driver wayland' "$work/wayland.log" || fail "not native: $(cat "$work/wayland.log")"
      WAYLAND_DISPLAY=wayland-headless "$exe" --data "$game" --windowed --max-frames 60 \
        > "$work/headless.log" 2>&1 || fail "beside headless weston: $(cat "$work/headless.log")"
      grep -q 'video driver x11' "$work/headless.log" || fail "$(cat "$work/headless.log")"
      ;;
    savebox)
      start_wm
      rm -f "$game/resources/gamestate.dat"
      mkdir "$game/resources/gamestate.dat"
      start_game "$exe" --windowed  # finds the window by the game's name while the notice is up
      # The notice: the other top window of that name, the one without a class.
      notice=""
      notice_up() {
        notice=$(xwininfo -root -tree | awk '/"Tumbrix 2": \(\)/ {print $5, $6; exit}')
        [ -n "$notice" ]
      }
      within notice_up || fail "no notice of the unreadable save: $(cat "$work/game.log")"
      read -r geometry at <<< "$notice"
      width=${geometry%%x*}
      height=${geometry#*x}
      height=${height%%+*}
      [ "$width" -le 800 ] || fail "the notice is $width pixels wide"
      # OK, at the middle of its bottom row.
      IFS=+ read -r _ left top <<< "$at"
      press $((left + width / 2)) $((top + height - 26))
      title_shown() {  # the title's pink and purple, not the game screen's navy
        local place
        place=$(xwininfo -id "$window" |
          awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print "+" x "+" y}')
        import -window root "$work/after_notice.png"
        above "$(convert "$work/after_notice.png" -crop "800x600$place" +repage -channel R -separate \
          -format '%[fx:mean]' info:)" 0.42
      }
      within title_shown || fail "no title screen after the notice"
      stop_game
      rmdir "$game/resources/gamestate.dat"
      stop_wm
      ;;
    seed)
      start_wm
      for run in 1 2; do
        start_game "$exe" --windowed --record "$work/seed$run.txt"
        sleep 2.5  # the title's three seconds
        window_press 54 92    # New Game
        sleep 1
        window_press 400 160  # Relaxed
        sleep 3
        read -r x y < <(xwininfo -id "$window" |
          awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
        import -window root -crop "576x432+$((x + 112))+$((y + 45))" +repage "$work/board$run.png"
        stop_game
      done
      seed1=$(head -1 "$work/seed1.txt" | sed -n 's/.*--seed \([0-9]*\)$/\1/p')
      seed2=$(head -1 "$work/seed2.txt" | sed -n 's/.*--seed \([0-9]*\)$/\1/p')
      [ -n "$seed1" ] && [ -n "$seed2" ] || fail "a recording names no seed: $(head -1 "$work/seed1.txt")"
      [ "$seed1" != "$seed2" ] || fail "two live runs took the same seed $seed1"
      differing=$(compare -metric AE "$work/board1.png" "$work/board2.png" null: 2>&1 || true)
      above "${differing%% *}" 20000 || fail "two live runs dealt the same board ($differing pixels differ)"
      stop_wm
      ;;
    *) fail "unknown case $case" ;;
  esac
done
echo "desktop_window_check: all passed"
