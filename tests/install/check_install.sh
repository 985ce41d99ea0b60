#!/usr/bin/env bash
# Installs the build into a throw-away DESTDIR and checks that exactly the
# console's files land where the freedesktop specifications look for them,
# that the desktop entry and the metainfo validate, and that the installed
# console answers --version.
# Usage: check_install.sh <build dir> <project version>
set -euo pipefail
build="$1"
version="$2"
id=com.kavro.KavroTool
prefix=/usr

dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$dest$prefix"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Exactly these files: no back end, mail server, test or benchmark.
actual="$(cd "$root" && find . -type f | sed 's|^\./||' | sort)"
wanted="$(grep -v '^#' "$(dirname "$0")/installed-files" | sort)"
[ "$actual" = "$wanted" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$actual") || true)"
[ -z "$(find "$dest" -type f -not -path "$root/*")" ] || fail "files installed outside the prefix"

for program in kavro-tool kavro-settings; do
  [ -x "$root/bin/$program" ] || fail "$program is not executable"
done

# Each PNG holds the size its folder names (width and height from the IHDR chunk).
for size in 16 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  read -r w h < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print(*struct.unpack(">II", d[16:24]))' "$png") \
    || fail "$png is not a PNG"
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x$h, not ${size}x$size"
done

desktop="$root/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli rejects the metainfo"

# The entry starts the installed console with the installed icon.
grep -qx "Exec=kavro-tool" "$desktop" || fail "Exec is not the installed console"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not the installed icon's name"
grep -qx "Categories=Office;Finance;" "$desktop" || fail "Categories are not Office;Finance;"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo does not launch the installed desktop entry"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo's release is not $version"

answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/kavro-tool" --version)"
[ "$answer" = "kavro-tool $version" ] || fail "installed kavro-tool --version answered '$answer'"

echo "installed files are in place and valid"
