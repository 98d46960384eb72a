#!/bin/sh
# Runs tavrel-setup-profile on a made-up home folder:
#   setup-profile-test.sh HELPER DATA-DIR
set -eu
helper=$1
data=$(cd "$2" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # runs the helper with a fresh home, config and cache
    HOME=$work/home XDG_CONFIG_HOME=${config-} XDG_CACHE_HOME= "$helper" --data "$data" "$@"
}

# A first run writes the file and makes the folders it names.
mkdir -p "$work/home"
config=
run >/dev/null
ini=$work/home/.config/NTAVREL.INI
[ -f "$ini" ] || fail "no $ini"
expected="[NTAVRELDIR]
IDXFILE=$data/catalogue.cat
PATH=$data/help
DOC=$work/home/Documents/Tavrel
DOCIDX=$work/home/Documents/Tavrel/documents.idx
TEMP=$work/home/.cache/tavrel"
[ "$(cat "$ini")" = "$expected" ] || fail "unexpected settings:
$(cat "$ini")"
[ -d "$work/home/Documents/Tavrel" ] || fail "no documents folder"
[ -d "$work/home/.cache/tavrel" ] || fail "no scratch folder"

# A second run leaves the user's file alone, even after the user changed it.
echo "DOC=/elsewhere" >> "$ini"
before=$(cat "$ini")
run >/dev/null
[ "$(cat "$ini")" = "$before" ] || fail "an existing file was changed"

# A file of that name in other letter case counts as the user's too.
rm -rf "$work/home"; mkdir -p "$work/home/.config"
echo "[ntavreldir]" > "$work/home/.config/ntavrel.ini"
run >/dev/null
[ ! -e "$work/home/.config/NTAVREL.INI" ] || fail "wrote beside ntavrel.ini"

# XDG_CONFIG_HOME is where the file goes when it is set.
rm -rf "$work/home"; mkdir -p "$work/home"
config=$work/xdg
run >/dev/null
[ -f "$work/xdg/NTAVREL.INI" ] || fail "XDG_CONFIG_HOME not used"
[ ! -e "$work/home/.config/NTAVREL.INI" ] || fail "wrote to ~/.config despite XDG_CONFIG_HOME"

# --print changes nothing.
rm -rf "$work/home" "$work/xdg"; mkdir -p "$work/home"
config=
out=$(run --print)
[ "$out" = "$expected" ] || fail "--print shows other settings: $out"
[ ! -e "$work/home/.config" ] || fail "--print created files"

# A folder without a catalogue is refused.
if run --data "$work" >/dev/null 2>&1; then fail "accepted a folder without a catalogue"; fi
[ ! -e "$work/home/.config/NTAVREL.INI" ] || fail "wrote settings for a folder without a catalogue"

# Refusals say why in the tools' error form: status 1 for what is missing,
# 2 with the usage for wrong arguments.
refused() {  # status, first line of the error, arguments...
    want=$1 said=$2; shift 2
    status=0; err=$(run "$@" 2>&1 >/dev/null) || status=$?
    [ "$status" = "$want" ] || fail "$* ended with status $status, not $want"
    [ "$(printf '%s\n' "$err" | head -n 1)" = "tavrel-setup-profile: error: $said" ] || fail "$* said: $err"
}
refused 1 "no catalogue at $work/catalogue.cat" --data "$work"
refused 2 "unknown option --frobnicate" --frobnicate
refused 2 "unknown argument extra" extra
refused 2 "--data needs a folder" --data

echo "setup profile helper: all checks passed"
