#!/usr/bin/env bash
# Photographs a run of a built program: its own Xvfb, a click on "Start", a few seconds of
# flight (tracks, a wall bounce, the collision), then the window alone as an 8-bit PNG.
# Builds nothing: `make screenshot` builds the release program first.
set -euo pipefail

usage="usage: screenshot.sh PROGRAM [OUTPUT.png]   (default output: docs/screenshot.png)"
program=${1:?$usage}
output=${2:-$(dirname "$0")/../docs/screenshot.png}
flight=${SCREENSHOT_SECONDS:-3}

fail() {
    echo "screenshot: $*" >&2
    exit 1
}

[ -x "$program" ] || fail "$program is not built yet"
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: run scripts/setup.sh"
done

work=$(mktemp -d /tmp/simulationsfeld-shot.XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Xvfb takes the first free display number and writes it to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
grep -q . "$work/display" || fail "Xvfb reported no display within 10 s"

export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
unset WAYLAND_DISPLAY XAUTHORITY

"$program" >"$work/program.log" 2>&1 &
pids=("$!" "${pids[@]}")
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Simulationsfeld$' | head -n1) ||
    fail "no window named Simulationsfeld appeared: $(cat "$work/program.log")"

# No window manager here: keep the pointer over the window, give it the focus, click Start
# (the middle of the 75 x 25 button at 576, 324 of the client area).
xdotool mousemove --window "$wid" 300 100 windowfocus --sync "$wid"
sleep 0.3
xdotool mousemove --window "$wid" 613 336 click 1
xdotool mousemove --window "$wid" 617 300
sleep "$flight"
kill -0 "${pids[0]}" 2>/dev/null ||
    fail "the program ended during the run: $(cat "$work/program.log")"

mkdir -p "$(dirname "$output")"
# -depth 8: Debian's ImageMagick writes 16-bit samples otherwise; -strip: no dates in the file.
import -silent -window "$wid" -depth 8 -strip "png24:$output"
echo "screenshot: wrote $output"
