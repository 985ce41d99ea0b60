#!/usr/bin/env bash
# Screens and widgets take every colour and style from the theme (src/resources)
# by role: none of them sets a style sheet of its own or writes a colour.
#
#   check_theme_roles.sh <source dir>
set -uo pipefail
src="${1:?usage: check_theme_roles.sh <source dir>}/src"

patterns=(
  'setStyleSheet\('                                   # a style sheet of its own
  '"[^"]*#[0-9A-Fa-f]{3}([0-9A-Fa-f]{3})?([0-9A-Fa-f]{2})?\b' # "#rrggbb" in a text
  '\bQColor\s*[({]\s*(Qt::|0x|[0-9])'                 # QColor(0x9E, ...), QColor(Qt::gray)
  '\bQColor\s+[A-Za-z_][A-Za-z0-9_]*\s*[({]\s*(Qt::|0x|[0-9])' # QColor name(0xFF, ...)
  '\bQColor::from(Rgb|Rgba|Rgba64|RgbF|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF)\b'
  '\bQt::(white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|dark[A-Z][a-z]+)\b'
  '\b(color|background(-color)?)\s*:'                 # colour written into rich text or a sheet
  '\brgba?\s*\('                                      # rgb(...) in a text
)

for folder in "$src/screens" "$src/widgets"; do
  [ -d "$folder" ] || { echo "check_theme_roles: no folder $folder" >&2; exit 2; }
done

args=()
for pattern in "${patterns[@]}"; do args+=(-e "$pattern"); done
# Comments may name colours; code may not.
found=0
if grep -rnE --include='*.cpp' --include='*.h' "${args[@]}" "$src/screens" "$src/widgets" \
    | grep -vE '^[^:]+:[0-9]+:\s*//'; then
  found=1
fi
if [ "$found" -ne 0 ]; then
  echo "check_theme_roles: the lines above write a colour or a style sheet; give the widget a role of the theme (src/resources) instead" >&2
  exit 1
fi
echo "check_theme_roles: screens and widgets take their colours and styles from the theme"
