#!/usr/bin/env bash
# The format check: every C++ file in src/, tools/, tests/, bench/ and fuzz/ must be as the
# repository's .clang-format writes it (clang-format --dry-run -Werror). Names each file that
# differs and how to fix it; exits 1 when there is one.
#   bash scripts/stages/10-format.sh          (from anywhere)
set -euo pipefail
ROOT="${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$ROOT"
JOBS="${JOBS:-$(nproc)}"
FORMAT="${CLANG_FORMAT:-clang-format}"
command -v "$FORMAT" >/dev/null || { echo "format: $FORMAT is missing (scripts/setup.sh installs it)" >&2; exit 1; }

files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  find src tools tests bench fuzz \( -name node_modules -o -name 'build*' \) -prune -o \
       -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 2>/dev/null | sort -z)
[ "${#files[@]}" -gt 0 ] || { echo "format: no sources found under $ROOT" >&2; exit 1; }

# One clang-format per file, in parallel; a file that differs prints its own name.
differ="$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$JOBS" sh -c '"$0" --dry-run -Werror --style=file "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' "$FORMAT" |
  sort)"
if [ -n "$differ" ]; then
  count="$(printf '%s\n' "$differ" | wc -l)"
  echo "format: $count of ${#files[@]} files differ from .clang-format ($("$FORMAT" --version)):" >&2
  printf '  %s\n' $differ >&2
  echo "format: fix with: clang-format -i FILE ...  (clang-format --dry-run FILE shows where)" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format writes them"
