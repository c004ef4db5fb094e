#!/usr/bin/env bash
# The newcomer's path: what scripts/setup tells a user who cannot install, what make install
# tells a user who cannot write the prefix, and make uninstall taking back what install put.
# Usage: setup_check.sh SOURCE BUILD
set -euo pipefail
source_dir=$1
build=$2
fail() { echo "setup_check: $*" >&2; exit 1; }
work="$build/setup_check"
rm -rf "$work"
mkdir -p "$work/bin"
trap 'rm -rf "$work"' EXIT

# A machine where nothing is installed yet (dpkg-query knows no package), seen by a user who is
# not root (id says 1000), with the tools of $work/bin alone.
printf '#!/bin/sh\nexit 1\n' > "$work/bin/dpkg-query"
printf '#!/bin/sh\necho 1000\n' > "$work/bin/id"
chmod 755 "$work/bin/dpkg-query" "$work/bin/id"
for tool in bash env; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
setup_as_user() {
  env -i PATH="$work/bin" "$work/bin/bash" "$source_dir/scripts/setup" "$@"
}

# Without sudo, and with a sudo that refuses: one line, naming the command to run as root.
for case in "no sudo" "sudo refuses"; do
  rm -f "$work/bin/sudo"
  if [ "$case" = "sudo refuses" ]; then printf '#!/bin/sh\nexit 1\n' > "$work/bin/sudo"; chmod 755 "$work/bin/sudo"; fi
  for what in play test; do
    status=0
    output=$(setup_as_user "$what" 2>&1) || status=$?
    [ "$status" = 1 ] || fail "$case, $what: exit $status, not 1: $output"
    [ "$(printf '%s\n' "$output" | wc -l)" = 1 ] || fail "$case, $what: more than one line: $output"
    [[ "$output" == *"as root, run: apt-get install -y --no-install-recommends "*" cmake "* ]] ||
      fail "$case, $what: no command to run as root: $output"
  done
  # Playing asks for the game's packages alone; testing adds the laboratory.
  [[ "$output" == *" libgtest-dev "* && "$output" == *" weston "* ]] || fail "test lacks packages: $output"
done
output=$(setup_as_user play 2>&1) || true
[[ "$output" != *gtest* && "$output" != *weston* && "$output" != *lintian* ]] ||
  fail "playing asks for test packages: $output"

# A sudo that needs no password (or took it) installs through sudo.
printf '#!/bin/sh
[ "$1" = -n ] && exit 0
echo "sudo $*"
' > "$work/bin/sudo"
chmod 755 "$work/bin/sudo"
output=$(setup_as_user play 2>&1) || fail "setup with sudo failed: $output"
[[ "$output" == *"sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends build-essential "* ]] ||
  fail "setup did not install through sudo: $output"
rm -f "$work/bin/sudo"

# make install as a user who cannot write the prefix: told what to do, before any build. Run as
# nobody when this tree is within nobody's reach.
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
if [ "$(id -u)" -eq 0 ] && as_nobody test -r "$source_dir/scripts/install"; then
  mkdir -p "$work/prefix"
  chmod 755 "$work" "$work/prefix"
  status=0
  output=$(as_nobody bash "$source_dir/scripts/install" install "$build" "$work/prefix" 2>&1) ||
    status=$?
  [ "$status" = 1 ] || fail "install into an unwritable prefix: exit $status: $output"
  [[ "$output" == *"$work/prefix is not writable for you: run it as root (sudo make install)"* ]] ||
    fail "install into an unwritable prefix: $output"
fi

# Install into a stage, then uninstall: only the folders shared with other programs remain.
bash "$source_dir/scripts/install" install "$build" /usr "$work/stage" > /dev/null
[ -x "$work/stage/usr/bin/tumbrix2" ] || fail "install put no executable"
output=$(bash "$source_dir/scripts/install" uninstall "$build" /usr "$work/stage" | tail -n 1)
[[ "$output" == "make uninstall: "*" files removed from $work/stage/usr" ]] || fail "uninstall: $output"
left=$(find "$work/stage" ! -type d)
[ -z "$left" ] || fail "uninstall left $left"
[ ! -e "$work/stage/usr/share/tumbrix2" ] || fail "uninstall left share/tumbrix2"
