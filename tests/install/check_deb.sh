#!/usr/bin/env bash
# Builds the Debian package with CPack into a throw-away folder and checks it:
# its name, version and files; that its Depends hold, with a version, the
# package of every library the two programs and the console's modules link
# (and no library nobody links); and that the packaged console answers --version.
# Usage: check_deb.sh <build dir> <project version>
set -euo pipefail
build="$1"
version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
# Needed at run time but loaded with dlopen, so named by hand in packaging/.
loaded_at_run_time=(libsecret-1-0 libcurl4 libqt6svg6)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/kavro-tool_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

[ "$(dpkg-deb -f "$deb" Package)" = kavro-tool ] || fail "the package is not named kavro-tool"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# The files are exactly those of `cmake --install`, under /usr.
actual="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | sort)"
wanted="$(grep -v '^#' "$here/installed-files" | sort)"
[ "$actual" = "$wanted" ] || fail "packaged files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$actual") || true)"

# Depends as "name constraint" lines; alternatives are not expected.
depends="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//')"
! grep -q '|' <<<"$depends" || fail "unexpected alternatives in Depends: $depends"
constraint_of() { awk -v p="$1" '$1 == p { $1 = ""; sub(/^ /, ""); print }' <<<"$depends"; }

# The Debian package that holds a library file; usrmerge puts /lib and
# /usr/lib together, and dpkg may know the file under either name.
owner_of() {
  local path="$1" alt
  case "$path" in
    /usr/*) alt="${path#/usr}" ;;
    *) alt="/usr$path" ;;
  esac
  { dpkg -S "$path" 2>/dev/null || dpkg -S "$alt" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null; } \
    | head -n1 | cut -d: -f1
}

dpkg-deb -x "$deb" "$work/root"
owners=()
for binary in "$work/root/usr/bin/kavro-tool" "$work/root/usr/bin/kavro-settings" "$work/root/usr/lib/kavro-tool/"*.so; do
  program="$(basename "$binary")"
  ldd_out="$(ldd "$binary")"
  ! grep -q 'not found' <<<"$ldd_out" || fail "$program has unresolved libraries: $ldd_out"
  for lib in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path="$(awk -v l="$lib" '$1 == l && $2 == "=>" {print $3} $1 ~ /^\// && substr($1, length($1) - length(l) + 1) == l {print $1}' <<<"$ldd_out" | head -n1)"
    [ -n "$path" ] || fail "ldd does not resolve $lib of $program"
    owner="$(owner_of "$path")"
    [ -n "$owner" ] || fail "no Debian package holds $path ($lib of $program)"
    owners+=("$owner")
    grep -qx "$owner\( (.*)\)\?" <<<"$depends" || fail "Depends lacks $owner, which holds $lib of $program"
    [[ "$(constraint_of "$owner")" == "(>= "*")" ]] || fail "Depends names $owner without a minimum version"
  done
done

# Nothing but the linked libraries' packages and the run-time loaded ones.
for dep in $(awk '{print $1}' <<<"$depends"); do
  printf '%s\n' "${owners[@]}" "${loaded_at_run_time[@]}" | grep -qx "$dep" \
    || fail "Depends names $dep, which no packaged program links"
done

answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/kavro-tool" --version)"
[ "$answer" = "kavro-tool $version" ] || fail "the packaged kavro-tool --version answered '$answer'"

echo "$(basename "$deb"): files, Depends and --version are right"
