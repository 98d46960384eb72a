# Sourced by test-desktop.sh and bench.sh: a real X server (Xvfb) on a display
# it picks itself, its screen kept in an xwd file (-fbdir), and openbox.
#   start_desktop_session FOLDER   sets DISPLAY and TAVREL_DESKTOP_FBDIR
#   stop_desktop_session           ends both, by their process ids
desktop_pids=()

stop_desktop_session() {
  local p
  for p in "${desktop_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${desktop_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  desktop_pids=()
}

start_desktop_session() {
  local folder=$1 display="" i
  mkdir -p "$folder/fb"
  Xvfb -displayfd 3 -fbdir "$folder/fb" -screen 0 1600x1200x24 -dpi 96 -nolisten tcp -noreset \
    3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  for i in $(seq 100); do
    grep -q . "$folder/display" 2>/dev/null && break
    kill -0 "${desktop_pids[0]}" 2>/dev/null || break
    sleep 0.1
  done
  display=$(head -n1 "$folder/display" 2>/dev/null || true)
  if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2; cat "$folder/xvfb.log" >&2; return 1
  fi
  export DISPLAY=":$display" TAVREL_DESKTOP_FBDIR="$folder/fb"

  openbox --sm-disable >"$folder/openbox.log" 2>&1 &
  desktop_pids+=($!)
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not start:" >&2; cat "$folder/openbox.log" >&2; return 1
}
