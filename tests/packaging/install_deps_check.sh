#!/usr/bin/env bash
# scripts/install-deps.sh as a plain user (uid 65534 when the tests run as root), with the
# package manager's answers and sudo played by stand-ins on a PATH of their own, so that what the
# machine has installed plays no part:
#   no sudo, packages missing:  the missing packages and the exact apt-get command for an
#                               administrator on stderr, status 1, no shell error, nothing tried.
#   no sudo, nothing missing:   status 0, silent.
#   sudo at hand:               the lists updated and the missing packages installed through it.
# Usage: install_deps_check.sh INSTALL_DEPS_SH
set -euo pipefail
script="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/zentrix-deps.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install_deps_check: $*" >&2
  exit 1
}
chmod 755 "$work"
cp "$script" "$work/install-deps.sh"
mkdir "$work/bin" "$work/out"
chmod 777 "$work/out"
for tool in bash grep id mktemp cat rm sleep; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
# dpkg-query -W -f='${Status}' PACKAGE: installed unless named in MISSING.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/bash
package="${!#}"
for p in $MISSING; do [ "$p" = "$package" ] && exit 1; done
printf 'install ok installed'
EOF
chmod 755 "$work/bin/dpkg-query"

# Runs the script with set SET as a plain user; its output in out/stdout and out/stderr.
as_user() {
  local set="$1" missing="$2" status=0
  local user=()
  if [ "$(id -u)" -eq 0 ]; then user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
  "${user[@]}" env -i PATH="$work/bin" MISSING="$missing" HOME="$work/out" \
    "$work/bin/bash" "$work/install-deps.sh" "$set" >"$work/out/stdout" 2>"$work/out/stderr" ||
    status=$?
  echo "$status"
}

echo "== no sudo, two packages missing"
status="$(as_user test "xvfb lintian")"
[ "$status" -eq 1 ] || fail "status $status, not 1: $(cat "$work/out/stderr")"
cat "$work/out/stderr"
grep -qxF "  apt-get update && apt-get install --no-install-recommends xvfb lintian" \
  "$work/out/stderr" || fail "the exact command is not said"
grep -q "missing: xvfb lintian$" "$work/out/stderr" || fail "the missing packages are not named"
grep -Eq "command not found|line [0-9]+:|unbound variable|syntax error" "$work/out/stderr" &&
  fail "a shell error"
[ "$(wc -l <"$work/out/stderr")" -eq 4 ] || fail "more was said than the message"
[ ! -s "$work/out/stdout" ] || fail "stdout: $(cat "$work/out/stdout")"

echo "== no sudo, nothing missing"
status="$(as_user web "")"
[ "$status" -eq 0 ] || fail "status $status with nothing missing: $(cat "$work/out/stderr")"
[ ! -s "$work/out/stdout" ] && [ ! -s "$work/out/stderr" ] ||
  fail "said something with nothing missing: $(cat "$work/out/stdout" "$work/out/stderr")"

echo "== sudo at hand"
cat >"$work/bin/sudo" <<EOF
#!/bin/bash
echo "\$*" >>"$work/out/sudo.log"
EOF
chmod 755 "$work/bin/sudo"
status="$(as_user windows "zip")"
[ "$status" -eq 0 ] || fail "status $status with sudo: $(cat "$work/out/stderr")"
grep -q "^apt-get .*update" "$work/out/sudo.log" || fail "the lists were not updated through sudo"
grep -q "^apt-get .*install -y -qq --no-install-recommends zip$" "$work/out/sudo.log" ||
  fail "zip was not installed through sudo: $(cat "$work/out/sudo.log")"
echo "install_deps_check: passed"
