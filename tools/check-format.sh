#!/usr/bin/env bash
# Checks that every tracked .h/.cpp is formatted with the repo's .clang-format (clang-format 14).
# Prints each file that differs and exits 1; `clang-format-14 -i FILE` mends one.
set -uo pipefail
cd "$(dirname "$0")/.."

FORMAT=""
for f in clang-format-14 clang-format; do
  if command -v "$f" >/dev/null && "$f" --version | grep -q 'version 14\.'; then
    FORMAT="$f"
    break
  fi
done
if [ -z "$FORMAT" ]; then
  echo "check-format: clang-format 14 is not installed (tools/install-deps.sh installs it)"
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
else
  mapfile -t files < <(find src tests bench tools -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)
fi

# one clang-format per file, several at a time; a file whose formatted text differs is printed
differ=$(printf '%s\0' "${files[@]}" |
  xargs -0 -r -n 16 -P 4 sh -c 'for f; do [ -f "$f" ] || continue; "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' "$FORMAT" |
  sort)

if [ -n "$differ" ]; then
  echo "check-format: $(echo "$differ" | wc -l) of ${#files[@]} files are not formatted with .clang-format:"
  echo "$differ" | sed 's/^/  /'
  echo "check-format: run '$FORMAT -i' on them"
  exit 1
fi
echo "check-format: all ${#files[@]} files formatted"
