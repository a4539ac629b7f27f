#!/usr/bin/env bash
# Runs a command the way users run the app: on a private X server (Xvfb) managed by openbox, on
# Qt's xcb platform with its default scene graph (OpenGL on Mesa, threaded render loop), never the
# offscreen platform or the software backend the rest of the suite uses.
#   real-window.sh [--screen WxH] [--scale N] [--keyring] -- command [argument...]
# --keyring starts a Secret Service (gnome-keyring, in a keyring folder of its own) on the session
# bus first, so run it under dbus-run-session. The display and the screen's size reach the
# command as DISPLAY and TUNEVALE_TEST_SCREEN.
set -euo pipefail

screen=1366x768
scale=
keyring=
while (($#)); do
  case $1 in
    --screen) screen=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --keyring) keyring=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Polls `$@` every 50 ms for up to 20 s.
until_true() {
  local what=$1
  shift
  for _ in $(seq 400); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "real-window: timed out waiting for $what" >&2
  return 1
}

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_true "Xvfb to pick a display" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

openbox --config-file /dev/null >/dev/null 2>&1 &
pids+=($!)
until_true "openbox to manage the screen" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

if [ -n "$keyring" ]; then
  mkdir -m 700 "$work/data" "$work/runtime"
  export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
  # An empty password makes and unlocks the login keyring, the default collection.
  printf '' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  pids+=($!)
  until_true "the Secret Service" sh -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q "boolean true"'
fi

export QT_QPA_PLATFORM=xcb TUNEVALE_TEST_SCREEN=$screen
unset QT_QUICK_BACKEND QSG_RENDER_LOOP QT_SCALE_FACTOR
[ -z "$scale" ] || export QT_SCALE_FACTOR=$scale
"$@" &
pids+=($!)
status=0
wait "${pids[-1]}" || status=$?
exit "$status"
