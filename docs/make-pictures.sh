#!/usr/bin/env bash
# Makes the README's pictures with the programs themselves: headless snapshots, a window under
# Xvfb captured with xwd, and a terminal under tmux captured with capture-pane.
# Needs a release build (./wk run clipdemo builds one), xvfb, x11-apps, tmux and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; kill $xvfb 2>/dev/null || true; tmux -L wkdocs kill-server 2>/dev/null || true' EXIT

WIREKIT_SURFACE=headless WIREKIT_KEYS=1 WIREKIT_SNAPSHOT="$tmp/c" "$bin/demo/clipdemo"
cp "$tmp/c/frame-0001.png" docs/clipdemo.png
WIREKIT_SURFACE=headless WIREKIT_KEYS=x WIREKIT_SNAPSHOT="$tmp/p" "$bin/palramp/palramp"
cp "$tmp/p/frame-0001.png" docs/palramp.png
WIREKIT_SURFACE=headless WIREKIT_KEYS=x WIREKIT_SNAPSHOT="$tmp/t" "$bin/examples/tour"
cp "$tmp/t/frame-0002.png" docs/tour.png

Xvfb :77 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
sleep 1
DISPLAY=:77 WIREKIT_KEYS=1 "$bin/demo/clipdemo" & demo=$!
sleep 2.5
DISPLAY=:77 xwd -silent -name clipdemo | convert xwd:- -resize 50% docs/window.png
wait $demo

tmux -L wkdocs new-session -d -x 160 -y 50 "env -u DISPLAY WIREKIT_KEYS=1 $bin/demo/clipdemo; sleep 10"
sleep 2.5
tmux -L wkdocs capture-pane -p -e -t 0 > "$tmp/term.txt"
python3 docs/terminal_capture.py "$tmp/term.txt" "$tmp/term.ppm" 160
convert "$tmp/term.ppm" -scale 400% docs/terminal.png
