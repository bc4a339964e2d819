#!/usr/bin/env bash
# Builds the Debian package of Vortexa, Linoria and vortexa-render from an
# optimised build with Debian's hardening flags (build/release, reused when
# it exists), and checks it with lintian, which must report no error.
# The package lands in build/release/package/; its name is printed last.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
umask 022 # the package's folders and files get the modes Debian expects

build=build/release
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# Only what the package holds: the tests need no optimised build.
cmake --build "$build" -j"$(nproc)" --target vortexa linoria vortexa-render icons

rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/vortexa-linoria_*.deb)

dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "== lintian"
# --fail-on error: warnings are accepted (the README lists them and why).
lintian --fail-on error --display-level ">=warning" "$deb"
echo "package: $deb"
