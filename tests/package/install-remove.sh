#!/usr/bin/env bash
# End-to-end test of the Debian package: installs it into this machine with
# apt-get, runs the installed commands from a folder that holds none of the
# project's files (the batch renderer's options and a render to BMP and PNG,
# each window started in a virtual X server until it maps), then removes and
# purges it and checks that none of its files is left. dpkg -L's list is kept
# in build/package-test/dpkg-L.txt.
# Needs root (or sudo). Usage: tests/package/install-remove.sh [PACKAGE.deb]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=${1:-$(ls "$root"/build/release/package/vortexa-linoria_*.deb 2>/dev/null | head -1)}
[ -f "$deb" ] || { echo "package-test: no package; run scripts/package.sh first" >&2; exit 1; }
deb=$(readlink -f "$deb")
name=$(dpkg-deb --field "$deb" Package)

bash "$root/scripts/setup-deps.sh" xvfb xdotool x11-utils || exit 1
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "$@" -y -qq >>"$out/apt.log" 2>&1; }

out=$root/build/package-test
rm -rf "$out"
mkdir -p "$out"
# A folder outside the tree, so nothing of the project can be found by accident.
work=$(mktemp -d /tmp/vortexa-package-test.XXXXXX)
mkdir -p "$work/home"

passed=0
failed=0
check() { # check <description> <command...>
  local what=$1
  shift
  if "$@" >>"$out/log" 2>&1; then
    passed=$((passed + 1))
    echo "package-test: ok: $what"
  else
    failed=$((failed + 1))
    echo "package-test: FAILED: $what" >&2
  fi
}

xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  # Never leave the package behind, whatever failed.
  dpkg-query -W "$name" >/dev/null 2>&1 && apt purge "$name"
  rm -rf "$work"
}
trap cleanup EXIT

check "apt-get installs the package with its dependencies" apt install "$deb"
dpkg -L "$name" | sort >"$out/dpkg-L.txt"
echo "package-test: dpkg -L $name: $(wc -l <"$out/dpkg-L.txt") paths, in $out/dpkg-L.txt"

# Reads the whole output before matching: a grep -q that stops at its first
# match would leave a longer text's writer to die of SIGPIPE under pipefail.
prints() { # prints <basic regex> <command...>
  local pattern=$1 text
  shift
  text=$("$@") || return 1
  grep -q "$pattern" <<<"$text"
}
cd "$work" || exit 1
export HOME=$work/home LC_ALL=C.UTF-8 LANG=C.UTF-8
unset XDG_CONFIG_HOME XDG_STATE_HOME XDG_RUNTIME_DIR

# ---- the batch renderer
check "vortexa-render is /usr/bin/vortexa-render" test "$(command -v vortexa-render)" = /usr/bin/vortexa-render
check "vortexa-render --version names the version" \
  prints "vortexa-render $(dpkg-deb --field "$deb" Version)" /usr/bin/vortexa-render --version
check "vortexa-render --help prints the usage" prints "^Usage: vortexa-render" /usr/bin/vortexa-render --help
printf '%s\r\n' 30 0 -0.76 TRUE FALSE FALSE -2.5 2.3 -2.4 2.4 192 192 140.159999999916 \
  384 384 >view.vtx
check "vortexa-render renders a parameter file to BMP" \
  eval '/usr/bin/vortexa-render --size 96x72 view.vtx view.bmp && test "$(head -c2 view.bmp)" = BM &&
    test "$(stat -c %s view.bmp)" = $((54 + 96 * 3 * 72))'
check "vortexa-render renders a parameter file to PNG" \
  eval '/usr/bin/vortexa-render view.vtx view.png && head -c8 view.png | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a"'
# Listed, not looked for: a slim image's dpkg leaves manual pages out.
manuals_listed() {
  local c
  for c in vortexa linoria vortexa-render; do
    grep -qx "/usr/share/man/man1/$c.1.gz" "$out/dpkg-L.txt" || return 1
  done
}
check "the package installs a manual page of each command" manuals_listed
check "dpkg's trigger taught the MIME database both file types" \
  test -f /usr/share/mime/application/x-vortexa-parameters.xml -a \
  -f /usr/share/mime/application/x-linoria-project.xml

# ---- the windows, in a virtual X server
for n in $(seq 150 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
# -noreset: a program started after another one ended finds the server up
# (without it the server resets as its last client leaves, and a window
# started then cannot connect).
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || echo "package-test: the virtual X server on :$n did not start" >&2

maps_window() { # maps_window <program>: started from the PATH, it shows a window
  local pid deadline=$((SECONDS + 30)) shown=1
  "/usr/bin/$1" >"$out/$1.log" 2>&1 &
  pid=$!
  while [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
    if [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; then
      shown=0
      break
    fi
    sleep 0.2
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return $shown
}
for program in vortexa linoria; do
  check "$program --help prints the usage, with no display" \
    prints "^Usage: $program" env -u DISPLAY "/usr/bin/$program" --help
  check "/usr/bin/$program starts and maps its window" maps_window "$program"
done
check "the programs changed nothing in their installed folders" \
  eval '! dpkg -V "$name" | grep -E " /usr/lib/(vortexa|linoria)/"'

# ---- removal
cd / || exit 1
check "apt-get remove removes the package" apt remove "$name"
check "apt-get purge forgets it" eval '! dpkg-query -W -f="\${Status}" "$name" 2>/dev/null | grep -q installed'
left() { # every file of the package is gone, and its own folders
  local path bad=0
  while read -r path; do
    [ -d "$path" ] && continue # shared folders such as /usr/bin stay
    [ -e "$path" ] || [ -L "$path" ] && { echo "left behind: $path"; bad=1; }
  done <"$out/dpkg-L.txt"
  for path in /usr/lib/vortexa /usr/lib/linoria "/usr/share/doc/$name" \
    /usr/share/mime/application/x-vortexa-parameters.xml \
    /usr/share/mime/application/x-linoria-project.xml; do
    [ -e "$path" ] && { echo "left behind: $path"; bad=1; }
  done
  return $bad
}
apt purge "$name"
check "no file of the package is left behind" left

echo "package-test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
