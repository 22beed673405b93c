#!/usr/bin/env bash
# Makes the README's pictures with the programs themselves: headless snapshots (one with a
# scripted mouse, three of wkview), a recording of clipdemo, a window under Xvfb captured with xwd, and a terminal under
# tmux captured with capture-pane. Builds what it runs and, as root, installs the packages it needs. The
# pictures are the same on every run: each is taken once the program shows a still picture,
# and PNG files are written without time stamps.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(make g++ cmake pkg-config libpng-dev libsdl2-dev libgtest-dev libbenchmark-dev
          xvfb x11-apps tmux imagemagick python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "make-pictures: missing packages; run this, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target clipdemo palramp crosshair tour console wkview >&2
bin=build/release
tmp=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  tmux -L "wkdocs-$$" kill-server 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# convert INPUT OPTIONS... OUTPUT, with no time stamps in the PNG file.
png() { convert "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "${@: -1}"; }
# Runs `capture FILE` every half second until three captures in a row are the same (a capture
# that fails, as before the window is there, counts as a change).
until_still() {
  local capture=$1 out=$2 tries=0 same=0
  rm -f "$tmp/still.a"
  while [ $same -lt 2 ]; do
    sleep 0.5
    tries=$((tries + 1))
    [ $tries -lt 120 ] || { echo "make-pictures: $out never kept still" >&2; exit 1; }
    if "$capture" "$tmp/still.b" && [ -s "$tmp/still.b" ] && [ -f "$tmp/still.a" ] &&
       cmp -s "$tmp/still.a" "$tmp/still.b"; then
      same=$((same + 1))
    else
      same=0
    fi
    [ -f "$tmp/still.b" ] && mv "$tmp/still.b" "$tmp/still.a"
  done
  mv "$tmp/still.a" "$out"
}

export WIREKIT_SURFACE=headless
WIREKIT_KEYS=1 WIREKIT_SNAPSHOT="$tmp/c" "$bin/demo/clipdemo" </dev/null
cp "$tmp/c/frame-0001.png" docs/clipdemo.png
# Two cycles of clipdemo as the era paced them, recorded on the emulated clock: the same file
# on every run.
WIREKIT_KEYS=2 WIREKIT_RECORD=docs/clipdemo.gif "$bin/demo/clipdemo" </dev/null
WIREKIT_KEYS=x WIREKIT_SNAPSHOT="$tmp/p" "$bin/palramp/palramp" </dev/null
cp "$tmp/p/frame-0001.png" docs/palramp.png
echo 4 | WIREKIT_KEYS=f1,x,y WIREKIT_SNAPSHOT="$tmp/console" "$bin/examples/console"
cp "$tmp/console/frame-0003.png" docs/console-graphics.png
cp "$tmp/console/frame-0004.png" docs/console.png
WIREKIT_KEYS=x WIREKIT_SNAPSHOT="$tmp/t" "$bin/examples/tour" </dev/null
cp "$tmp/t/frame-0001.png" docs/tour.png
WIREKIT_KEYS=x,y,100 WIREKIT_SNAPSHOT="$tmp/a" "$bin/examples/tour" </dev/null
cp "$tmp/a/frame-0002.png" docs/tour-pages.png
WIREKIT_KEYS=8 WIREKIT_SNAPSHOT="$tmp/m" \
  WIREKIT_MOUSE="move 150 380, click left, 1, move 560 400, click left, 1, move 330 140, click left, 1, move 300 250" \
  "$bin/examples/crosshair" </dev/null
cp "$tmp/m/frame-0001.png" docs/crosshair.png
# wkview on three samples; the last snapshot of each run is the view it ended on.
view() { WIREKIT_KEYS="$2" WIREKIT_SNAPSHOT="$tmp/$1" "$bin/viewer/wkview" "${@:3}" </dev/null
         cp "$(ls "$tmp/$1"/frame-*.png | tail -n 1)" "docs/wkview-$1.png"; }
view house esc data/house.scene
view torus c,],],],],esc data/torus.scene
view terrain +,esc --graph data/terrain.graph --vertices 2304
unset WIREKIT_SURFACE

# The window: Xvfb picks a free display and writes its number on a pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
read -r -u 3 display
export DISPLAY=":$display"
WIREKIT_SURFACE=window WIREKIT_KEYS=6000 "$bin/examples/crosshair" & demo=$!
window_shot() { xwd -silent -name crosshair > "$1.xwd" 2>/dev/null && png "$1.xwd" -resize 50% "png:$1"; }
until_still window_shot docs/window.png
kill "$demo"
wait "$demo" 2>/dev/null || true
unset DISPLAY

# In 24-bit colour whatever the terminal this runs in says: the capture reads those colours.
tmux -L "wkdocs-$$" new-session -d -x 160 -y 50 \
  "env -u DISPLAY WIREKIT_SURFACE=terminal WIREKIT_COLORS=24bit WIREKIT_KEYS=6000 $bin/examples/crosshair; sleep 60"
terminal_shot() {
  tmux -L "wkdocs-$$" capture-pane -p -e -t 0 > "$1.txt"
  python3 docs/terminal_capture.py "$1.txt" "$1.ppm" 160
  png "$1.ppm" -scale 400% "png:$1"
}
until_still terminal_shot docs/terminal.png
