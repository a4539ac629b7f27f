#!/usr/bin/env bash
# Runs a command the way users run the app: on a private X server (Xvfb) managed by openbox, on
# Qt's xcb platform with its default scene graph (OpenGL on Mesa, threaded render loop), never the
# offscreen platform or the software backend the rest of the suite uses.
#   real-window.sh [--screen WxH] [--scale N] [--keyring] -- command [argument...]
# --keyring starts a Secret Service (gnome-keyring, in a keyring folder of its own) on the session
# bus first, so run it under dbus-run-session (with tests/support/session-bus.conf, which starts
# no service of its own accord). The display and the screen's size reach the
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

# Polls `$@` every 50 ms for up to 30 s, while the process that should bring it about lives.
until_true() {
  local what=$1 pid=$2 log=$3
  shift 3
  local deadline=$((SECONDS + 30))
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null || ((SECONDS > deadline)); then
      echo "real-window: no $what" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.05
  done
}

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_true "display from Xvfb" "${pids[-1]}" "$work/xvfb.log" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
until_true "window manager" "${pids[-1]}" "$work/openbox.log" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

if [ -n "$keyring" ]; then
  mkdir -p -m 700 "$work/data/keyrings" "$work/runtime"
  export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
  # An unencrypted keyring as the default collection: it needs no password, so no prompt opens.
  printf '[keyring]\ndisplay-name=Tests\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n' \
    >"$work/data/keyrings/tests.keyring"
  printf 'tests' >"$work/data/keyrings/default"
  gnome-keyring-daemon --foreground --components=secrets >"$work/keyring.log" 2>&1 &
  pids+=($!)
  until_true "Secret Service" "${pids[-1]}" "$work/keyring.log" sh -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus \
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
