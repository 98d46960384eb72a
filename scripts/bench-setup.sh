# Sourced by bench.sh and bench-once.sh, after they have gone to the source
# folder: the Qt programs draw off screen, a scratch folder $out holds the
# run's reports and goes when the script ends, and a runtime folder is made
# in it where the session has none.
export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$out/run"
  export XDG_RUNTIME_DIR=$out/run
fi
