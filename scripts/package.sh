#!/usr/bin/env bash
# Builds the Debian package in build/package with Debian's own build flags
# (dpkg-buildflags, hardening included) and checks it with lintian:
#   bash scripts/package.sh        writes build/package/tavrel_VERSION_ARCH.deb
# Any lintian error or warning fails; none is overridden. Should one ever be
# wrong for this package, override it in an overrides file installed to
# /usr/share/lintian/overrides/tavrel, with the reason in a comment.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
build=build/package

# Debian builds with these flags; CMake does not read CPPFLAGS, so they join
# the compiler's flags, as debhelper does it.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" CFLAGS="$CFLAGS $CPPFLAGS"

# A fresh configuration, so that flags from an earlier run never linger.
rm -f "$build/CMakeCache.txt"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVREL_WITH_TESTS=OFF -DTAVREL_WITH_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/tavrel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tavrel_*.deb)
echo "package: $package"
dpkg-deb --field "$package" Package Version Depends Recommends

# Errors and warnings fail the build; pedantic and informational tags are shown.
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$package"
echo "lintian: no error, no warning"
