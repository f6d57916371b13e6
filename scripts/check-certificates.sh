#!/bin/sh
# Replays every clear certificate of one chapter (ROOT/content/certificates/CHAPTER-STAGE*
# .replay.json) from the project root (a packaged stage is named by its path there) and fails
# unless each run reaches its stage's goal.
#   check-certificates.sh BRINDLEHOP ROOT CHAPTER
set -u
bin=$1 chapter=$3
cd "$2" || exit 1
dir=content/certificates
found=0 failed=0
for f in "$dir/$chapter"-*.replay.json; do
  [ -e "$f" ] || continue
  found=$((found + 1))
  out=$("$bin" replay "$f" 2>&1)
  case $out in
    *'"result":"goal"'*) echo "$(basename "$f"): goal" ;;
    *) echo "$(basename "$f"): no clear: $out"; failed=$((failed + 1)) ;;
  esac
done
[ "$found" -gt 0 ] || { echo "no certificates of chapter $chapter in $dir"; exit 1; }
[ "$failed" -eq 0 ]
