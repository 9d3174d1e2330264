#!/usr/bin/env bash
# Formats the C++ sources of src/, tests/ and bench/ by the repository's .clang-format.
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing; lists the files that are not formatted and fails if there are any
# CLANG_FORMAT names another binary (default: clang-format). The style is tuned for clang-format 14; another major
# version is used, with a warning, as it may break a few lines differently.
# Included fragments (*.inc) are left alone: they are pieces of an initializer, not files of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "format.sh: $CLANG_FORMAT not found (Debian: apt-get install clang-format-14)" >&2
  exit 2
fi
version=$("$CLANG_FORMAT" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != "14" ]; then
  echo "format.sh: warning: $CLANG_FORMAT is version ${version:-unknown}, the style is tuned for 14" >&2
fi

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

mapfile -d '' files < <(find src tests bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$CLANG_FORMAT" -i --style=file
  exit 0
fi

unformatted=0
for f in "${files[@]}"; do
  if ! "$CLANG_FORMAT" --style=file "$f" | cmp -s - "$f"; then
    echo "$f"
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -gt 0 ]; then
  echo "format.sh: $unformatted file(s) not formatted; run scripts/format.sh" >&2
  exit 1
fi
