#!/usr/bin/env bash
# The desktop files and the Debian package, checked by the desktop's own validators.
# Usage: desktop_check.sh files BUILD EXE SOURCE SCREENSHOTS
#                                   menu entry, software centre data, icons, manual; SCREENSHOTS
#                                   the name=shot pairs the screenshots target makes
#        desktop_check.sh deb BUILD SOURCE         make-deb (twice: the bytes must be the same),
#                                                  lintian, the split, the hardening
set -euo pipefail
mode=$1
build=$2
id=io.github.tumbrix.Tumbrix2
fail() { echo "desktop_check: $*" >&2; exit 1; }

if [ "$mode" = files ]; then
  exe=$3
  source_dir=$4
  desktop-file-validate "$build/desktop/$id.desktop"
  appstreamcli validate --no-net --explain "$build/desktop/$id.metainfo.xml"
  # Every catalog of the game translates every text of the menu entry and the metainfo (but the
  # name), and the built files carry each language.
  texts="$build/desktop_check_texts.pot"
  xgettext --omit-header -o - "$build/desktop/templates/$id.desktop" \
    "$build/desktop/templates/$id.metainfo.xml" | msggrep -v -K -E -e '^Tumbrix 2$' -o "$texts"
  for catalog in "$source_dir"/data/i18n/*.po; do
    language=$(basename "$catalog" .po)
    report=$(msgcmp "$catalog" "$texts" 2>&1) ||
      fail "data/i18n/$language.po lacks texts of the menu entry or the metainfo:" \
           "$(echo "$report" | grep -v 'this message is not used')"
    for key in GenericName Comment Keywords; do
      grep -q "^$key\[$language\]=" "$build/desktop/$id.desktop" ||
        fail "the menu entry has no $key[$language]"
    done
    grep -q "<summary xml:lang=\"$language\">" "$build/desktop/$id.metainfo.xml" ||
      fail "the metainfo has no summary in $language"
  done
  rm -f "$texts"
  # The metainfo's screenshots are the ones the screenshots target makes from the review shots.
  made=$(echo "$5" | tr ';' '\n' | sed 's/=.*//' | sort)
  listed=$(grep -o 'screenshots/[a-z_]*\.png' "$build/desktop/$id.metainfo.xml" |
           sed 's|screenshots/||; s|\.png||' | sort)
  [ -n "$listed" ] && [ "$made" = "$listed" ] ||
    fail "the metainfo's screenshots ($listed) are not the ones made ($made)"
  for size in 16 22 24 32 48 64 128 256 512; do
    icon="$build/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "missing $icon"
    # The PNG header's width and height (bytes 16-23, big-endian).
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
      awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$icon is ${width}x${height}"
  done
  # The scalable icon is the same tile as the pictures: drawn at 48 pixels it is the 48 x 48
  # icon within rounding; the symbolic one is in a single colour.
  icons="$build/icons/hicolor"
  picture="$build/desktop_check_icon48.png"
  rsvg-convert -w 48 -h 48 "$icons/scalable/apps/$id.svg" -o "$picture"
  difference=$( (compare -metric RMSE "$picture" "$icons/48x48/apps/$id.png" null: 2>&1 || true) |
               sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
  rm -f "$picture"
  awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.02) }' ||
    fail "the scalable icon differs from the 48 x 48 one (RMSE $difference)"
  colours=$(grep -o 'rgb([^)]*)' "$icons/symbolic/apps/$id-symbolic.svg" | sort -u)
  [ "$(echo "$colours" | wc -l)" = 1 ] && [ -n "$colours" ] ||
    fail "the symbolic icon is not in one colour: $colours"
  # The manual page's OPTIONS are the usage text's options, no more and no fewer: the first word
  # of each usage line that starts with an option, and the tag line of each item of OPTIONS.
  man_page="$source_dir/data/desktop/tumbrix2.6"
  usage_options=$("$exe" --help | sed -n 's/^ *\(--[a-z0-9-]*\).*/\1/p' | sort -u)
  man_options=$(awk '/^\.SH / { in_options = ($2 == "OPTIONS") } in_options && tag { print; tag = 0 }
                     in_options && /^\.TP/ { tag = 1 }' "$man_page" |
                sed 's/\\-/-/g' | grep -o -- '--[a-z0-9-]*' | sort -u)
  [ -n "$usage_options" ] || fail "no options in the usage text"
  missing=$(comm -23 <(echo "$usage_options") <(echo "$man_options"))
  extra=$(comm -13 <(echo "$usage_options") <(echo "$man_options"))
  [ -z "$missing" ] || fail "options of --help missing from the manual page's OPTIONS:" $missing
  [ -z "$extra" ] || fail "the manual page's OPTIONS names options --help does not:" $extra
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "man: $warnings"
  exit 0
fi

if [ "$mode" = deb ]; then
  source_dir=$3
  mapfile -t packages < <(bash "$source_dir/scripts/make-deb" "$build")
  [ ${#packages[@]} = 3 ] || fail "make-deb made ${#packages[@]} packages, not 3: ${packages[*]}"
  main=${packages[0]} data=${packages[1]} dbgsym=${packages[2]}
  for package in "${packages[@]}"; do [ -f "$package" ] || fail "no $package"; done
  # Lintian, pedantic and with its informational tags: nothing at all to say.
  tags=$(lintian --pedantic --display-info --display-experimental "${packages[@]}" 2>&1 |
         grep -v 'running with root privileges' || true)
  [ -z "$tags" ] || fail "lintian: $tags"
  stage="$build/deb/tumbrix2"
  desktop-file-validate "$stage/usr/share/applications/$id.desktop"
  depends=$(dpkg-deb -f "$main" Depends)
  version=$(dpkg-deb -f "$main" Version)
  for library in libsdl2 libfreetype6 libfontconfig1 libjpeg62-turbo libvorbisfile3 liblua5.1-0 \
                 "tumbrix2-data (= $version)"; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
  done
  [ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "the data package is not Architecture: all"
  [[ "$(dpkg-deb -f "$data" Depends)" == *fonts-dejavu-core* ]] || fail "the data lacks its fonts"
  contents=$(dpkg-deb -c "$main")
  for path in ./usr/games/tumbrix2 ./usr/share/applications/$id.desktop \
              ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/512x512/apps/$id.png \
              ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/man/man6/tumbrix2.6.gz \
              ./usr/share/doc/tumbrix2/copyright ./usr/share/doc/tumbrix2/NEWS.gz; do
    [[ "$contents" == *" $path"* ]] || fail "the package lacks $path"
  done
  [[ "$contents" != *"./usr/share/tumbrix2/"* ]] || fail "the game's data is in the main package"
  [[ "$(dpkg-deb -c "$data")" == *" ./usr/share/tumbrix2/resources/01_0.dat"* ]] ||
    fail "the data package lacks the game folder"
  grep -q "^License: Expat" "$stage/usr/share/doc/tumbrix2/copyright" || fail "copyright: no MIT"
  # Hardened (bindnow, PIE, fortified calls) and stripped; the symbols are in the dbgsym package
  # under the executable's build id.
  exe="$stage/usr/games/tumbrix2"
  dynamic=$(readelf -d "$exe")
  [[ "$dynamic" =~ FLAGS_1[^$'\n']*NOW[^$'\n']*PIE ]] || fail "the executable is not PIE with bindnow"
  [[ "$(nm -D "$exe")" == *_chk@* ]] || fail "the executable has no fortified calls"
  sections=$(readelf -S "$exe")
  [[ "$sections" != *.debug_* && "$sections" != *.comment* ]] || fail "the executable is not stripped"
  build_id=$(readelf -n "$exe" | sed -n 's/^ *Build ID: *//p')
  [[ "$(dpkg-deb -c "$dbgsym")" == *"./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"* ]] ||
    fail "the dbgsym package lacks the symbols of build id $build_id"
  # Reproducible: a second build in another tree gives the same bytes.
  first="$build/deb-first"
  rm -rf "$first"
  mkdir -p "$first"
  cp "${packages[@]}" "$first/"
  again="$build/deb-tree-again"
  rm -rf "$again"
  DEB_TREE="$again" bash "$source_dir/scripts/make-deb" "$build" > /dev/null
  for package in "${packages[@]}"; do
    if ! cmp -s "$first/$(basename "$package")" "$package"; then
      diff <(dpkg-deb -c "$first/$(basename "$package")") <(dpkg-deb -c "$package") >&2 || true
      diff <(dpkg-deb -I "$first/$(basename "$package")" md5sums) <(dpkg-deb -I "$package" md5sums) >&2 || true
      fail "two builds of $(basename "$package") differ"
    fi
  done
  rm -rf "$first" "$again"
  exit 0
fi
fail "unknown mode $mode"
