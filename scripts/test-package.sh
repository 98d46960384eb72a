#!/usr/bin/env bash
# The package stage: builds the Debian package and checks it with lintian
# (scripts/package.sh), installs it with apt-get, runs the installed programs
# from /usr/bin, then purges it and checks that nothing of it is left.
#   bash scripts/test-package.sh [BUILD_DIR]
# BUILD_DIR (default build/all, which scripts/test.sh has built) gives the
# build tree's tavrel-build and tavrel-check to compare the installed ones
# with. Installing needs root, or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/all}

fail() { echo "test-package: FAIL: $*" >&2; exit 1; }

bash scripts/package.sh
package=$root/$(ls build/package/tavrel_*.deb)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 -y "$@"; }
# installed, config-files (removed but not purged), not-installed, or nothing
# for a package dpkg does not know.
package_state() { dpkg-query -W -f='${db:Status-Status}' tavrel 2>/dev/null || true; }
package_present() { local s; s=$(package_state); [ -n "$s" ] && [ "$s" != not-installed ]; }

# One package stage at a time on a machine, since each installs and removes
# the one system-wide package.
exec 9>/tmp/tavrel-package-stage.lock
flock 9

# A package this stage installed and could not purge (the stage was killed)
# is purged; any other tavrel package is someone's own, and left alone.
stamp=/tmp/tavrel-package-stage.installed
if package_present; then
    [ -e "$stamp" ] || fail "a tavrel package is installed already; remove it first (apt-get purge tavrel)"
    echo "test-package: purging the package an earlier stage left"
    apt_get purge tavrel >/dev/null
fi
rm -f "$stamp"

stage=$(mktemp -d /tmp/tavrel-package.XXXXXX)
source scripts/desktop-session.sh
cleanup() {
    stop_desktop_session
    if package_present; then
        apt_get purge tavrel >/dev/null || true
    fi
    package_present || rm -f "$stamp"
    rm -rf "$stage"
}
trap cleanup EXIT

# What the system holds outside the users' files, before and after. The icon
# theme's cache is the system's, rewritten by the icon trigger on install and
# removal alike; Python run as root here writes no byte code into /usr.
export PYTHONDONTWRITEBYTECODE=1
snapshot() {
    find /usr /etc /opt -xdev \( -path /usr/share/icons/hicolor/icon-theme.cache \) -prune -o -print 2>/dev/null | sort
}
snapshot > "$stage/before"

# The Recommends (LibreOffice for PDF/A) are not the package's to test.
touch "$stamp"
apt_get install --no-install-recommends "$package"
version=$(dpkg-query -W -f='${Version}' tavrel)
dpkg -L tavrel > "$stage/files"
echo "test-package: tavrel $version installed, $(wc -l < "$stage/files") paths"

for program in tavrel tavrel-build tavrel-check tavrel-help tavrel-write tavrel-setup-profile; do
    [ -x "/usr/bin/$program" ] || fail "no /usr/bin/$program"
    said=$(env -u DISPLAY "/usr/bin/$program" --version) || fail "$program --version failed"
    [ "$said" = "$program $version" ] || fail "$program --version says '$said', the package is $version"
    page=$(man -w "$program") || fail "man -w $program finds no page"
    [ "$page" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program finds $page"
done
desktop-file-validate /usr/share/applications/org.tavrel.Tavrel.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.tavrel.Tavrel.metainfo.xml
for size in 16 32 48 64 128 256; do
    grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/tavrel.png" "$stage/files" || fail "no ${size}x${size} icon"
done

# The installed tools on the installed product give the build tree's bytes:
# the example lease, and every variant of every script the catalogue lists.
"/usr/bin/tavrel-build" /usr/share/tavrel/examples/lease.bld /usr/share/tavrel/examples/lease-answers.txt > "$stage/installed.wri"
"$build/bin/tavrel-build" data/examples/lease.bld data/examples/lease-answers.txt > "$stage/built.wri"
cmp "$stage/installed.wri" "$stage/built.wri" || fail "the installed tavrel-build writes other bytes"
/usr/bin/tavrel-check --catalogue /usr/share/tavrel/catalogue.cat || fail "the installed product does not check clean"
for script in /usr/share/tavrel/lists/*.bld; do
    name=$(basename "$script" .bld)
    (cd /usr/share/tavrel && /usr/bin/tavrel-check --variants "lists/$name.bld" --limit 1024 -o "$stage/installed-$name") > /dev/null
    (cd data && "$root/$build/bin/tavrel-check" --variants "lists/$name.bld" --limit 1024 -o "$stage/built-$name") > /dev/null
    diff -r "$stage/installed-$name" "$stage/built-$name" > /dev/null || fail "the variants of $name.bld differ"
done
echo "test-package: the installed tools give the build tree's documents"

# The desktop program, started as a new user would, on a real display.
start_desktop_session "$stage/desktop"
/usr/bin/python3 tests/package/installed_program_test.py "$stage/user"
stop_desktop_session

apt_get purge tavrel
package_present && fail "tavrel is $(package_state) after the purge"
while read -r path; do
    [ -d "$path" ] && grep -qx "$path" "$stage/before" && continue  # a folder others share
    [ ! -e "$path" ] || fail "$path is left after the purge"
done < "$stage/files"
snapshot > "$stage/after"
if ! diff "$stage/before" "$stage/after" > "$stage/left"; then
    cat "$stage/left" >&2
    fail "the system's files differ after the purge"
fi
echo "test-package: the package installs, works from /usr/bin and leaves nothing behind"
