# Sourced by the benchmarks that draw windows: the X display in DISPLAY, or a private Xvfb, ended
# with the script, when there is none; Qt draws through xcb.
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "needs an X display or Xvfb" >&2; exit 1; }
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  read -r -u "$displayfd" number
  export DISPLAY=":$number"
fi
export QT_QPA_PLATFORM=xcb
