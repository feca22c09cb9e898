#!/usr/bin/env bash
# Regenerates assets/fonts/QuorletSans-Subset.otf, the font every label of the game is drawn
# with: Noto Sans CJK SC (Debian's fonts-noto-cjk) cut down to printable ASCII plus every
# character the game can show. Those characters are collected from
#   - tools/fonts/game-texts.txt (the game's Chinese texts, kept by hand), and
#   - every non-ASCII character in the sources (src/, tools/) and shipped texts (assets/),
# so a new text in the code or in a table only needs this script run again.
# Also writes the font's licence (SIL OFL 1.1) next to it.
#
# Needs /usr/bin/pyftsubset and /usr/bin/python3 from Debian's fonttools (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

SOURCE_FONT="${QUORLET_CJK_FONT:-/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc}"
FACE=2   # Simplified Chinese in the collection
OUT_DIR=assets/fonts
OUT="$OUT_DIR/QuorletSans-Subset.otf"
PY=/usr/bin/python3

[ -r "$SOURCE_FONT" ] || { echo "make-font-subset: $SOURCE_FONT not found (apt-get install fonts-noto-cjk)" >&2; exit 1; }
[ -x /usr/bin/pyftsubset ] || { echo "make-font-subset: /usr/bin/pyftsubset not found (apt-get install fonttools)" >&2; exit 1; }

texts="$(mktemp)"
trap 'rm -f "$texts"' EXIT
"$PY" - "$texts" <<'PYEOF'
import pathlib, sys
root = pathlib.Path('.')
chars = set(open('tools/fonts/game-texts.txt', encoding='utf-8').read())
suffixes = {'.h', '.hpp', '.cpp', '.json', '.yaml', '.yml', '.txt'}
for folder in ('src', 'tools', 'assets'):
    for path in (root / folder).rglob('*'):
        if path.suffix in suffixes and path.is_file() and 'fonts' not in path.parts:
            try:
                chars.update(path.read_text(encoding='utf-8'))
            except UnicodeDecodeError:
                pass
# Everything printable beyond ASCII; ASCII itself is added as a range below. The replacement
# character is drawn for malformed text.
keep = sorted(c for c in chars if ord(c) > 0x7e and c.isprintable()) + ['\ufffd']
open(sys.argv[1], 'w', encoding='utf-8').write(''.join(keep))
print(f'make-font-subset: {len(keep)} characters beyond ASCII')
PYEOF

mkdir -p "$OUT_DIR"
/usr/bin/pyftsubset "$SOURCE_FONT" --font-number=$FACE \
  --unicodes=U+0020-007E --text-file="$texts" \
  --layout-features= --no-hinting --desubroutinize \
  --name-IDs='*' --output-file="$OUT"

# The licence: the font's own copyright line and the OFL text as Debian ships it.
"$PY" - "$SOURCE_FONT" "$FACE" > "$OUT_DIR/LICENSE-OFL.txt" <<'PYEOF'
import sys, re
from fontTools.ttLib import TTCollection
font = TTCollection(sys.argv[1]).fonts[int(sys.argv[2])]
name = font['name']
print('QuorletSans-Subset.otf is a subset of ' + name.getDebugName(4) + ' ' + name.getDebugName(5) + '.')
print('Copyright ' + name.getDebugName(0))
print(name.getDebugName(7) or '')
print()
text = open('/usr/share/doc/fonts-noto-cjk/copyright', encoding='utf-8').read()
block = text.split('License: SIL-1.1\n', 2)[2].split('\nLicense:', 1)[0]
for line in block.splitlines():
    line = line[1:] if line.startswith(' ') else line
    print('' if line == '.' else line)
PYEOF

echo "make-font-subset: wrote $OUT ($(stat -c %s "$OUT") bytes)"
