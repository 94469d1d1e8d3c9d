#!/usr/bin/env bash
# Rebuilds pawpop's bitmap fonts with fontgen from DejaVu Sans Bold:
#   res/number.fnt                  bright yellow with a brown outline: points, combo, prices, level numbers
#   res/ui/uiRes/common/no1_0.fnt   white with a dark outline: reward counts (digits, x, +)
#   res/fonts/ui_text.fnt           white with a brown outline, ASCII 32-126: labels of the UI layouts
# Then checks every .fnt against its page with check_fnt.py.
# Usage: tools/fontgen/make_fonts.sh [path to fontgen]  (default: build/h-art/tools/fontgen/fontgen)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
FONTGEN="${1:-$ROOT/build/h-art/tools/fontgen/fontgen}"
TTF=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -x "$FONTGEN" ] || { echo "make_fonts: build fontgen first (cmake --build <dir> --target fontgen)" >&2; exit 1; }
[ -f "$TTF" ] || { echo "make_fonts: $TTF is missing (Debian package fonts-dejavu-core)" >&2; exit 1; }

cd "$ROOT"
mkdir -p res/ui/uiRes/common res/fonts

"$FONTGEN" --font "$TTF" --size 30 --out res/number.fnt --range 32-126 \
  --fill FFF47A --fill-bottom FFB000 --outline 6B3A1E --outline-width 3 --page-width 512

"$FONTGEN" --font "$TTF" --size 28 --out res/ui/uiRes/common/no1_0.fnt --chars "0123456789x+X " \
  --fill FFFFFF --outline 3A2418 --outline-width 3 --page-width 256

"$FONTGEN" --font "$TTF" --size 22 --out res/fonts/ui_text.fnt --range 32-126 \
  --fill FFFFFF --outline 5A3A2A --outline-width 2 --page-width 512

python3 "$ROOT/tools/fontgen/check_fnt.py" res/number.fnt:"0123456789+-x/:%COMBO" \
  res/ui/uiRes/common/no1_0.fnt:"0123456789x+" res/fonts/ui_text.fnt:ascii
