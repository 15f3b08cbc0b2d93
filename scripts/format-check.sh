#!/usr/bin/env bash
# Checks that the lines a change touches are laid out as .clang-format says (the rest of the tree
# is left as it is). The change is everything since the merge base with main (origin/main, or the
# local main), committed or not; TT_FORMAT_BASE names another base. On main itself, or where there
# is no main, only what is not committed yet is checked. Prints the layout it wants and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -d .git ] && [ ! -f .git ]; then
  echo "format-check: not a git checkout; skipped" >&2
  exit 0
fi
base="${TT_FORMAT_BASE:-}"
if [ -z "$base" ]; then
  for main in origin/main main; do
    if git rev-parse --verify --quiet "$main^{commit}" >/dev/null; then
      base="$(git merge-base HEAD "$main")"
      break
    fi
  done
fi
base="${base:-HEAD}"
# Renamed files count only for the lines that changed in them (-M): a move is not a change of layout.
out="$(git diff -U0 -M --no-color "$base" -- 'app/*' 'game/*' 'platform/*' 'tests/*' 'bench/*' 'fuzz/*' 'tools/*' |
  clang-format-diff -p1 -regex '.*\.(cpp|h)' 2>&1 || true)"
if [ -n "$out" ]; then
  echo "$out"
  echo "format-check: the lines above, changed since $(git rev-parse --short "$base"), are not laid out as .clang-format says;" >&2
  echo "  'git clang-format $(git rev-parse --short "$base")' lays them out" >&2
  exit 1
fi
echo "format-check: the changed lines are laid out as .clang-format says (since $(git rev-parse --short "$base"))"
