#!/bin/sh
# Solves stages into their clear certificates (content/certificates/C-S.replay.json): first
# for all three missions within a short budget (a clear with fewer missions found on the way
# is kept), else for the goal within a generous one. A stage that stays unsolved is reported
# (exit 1) and must be redesigned, not shipped.
#   certify.sh BRINDLEHOP [C-S ...]      (default: every stage of content/stagegen/chapters.json)
# ALL_BUDGET and GOAL_BUDGET (seconds) tune the two searches; JOBS runs stages side by side.
set -u
bin=$(realpath "$1"); shift
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root" || exit 1
stages=${*:-$(python3 -c 'import json
for c in json.load(open("content/stagegen/chapters.json"))["chapters"]:
    for s in c["stages"]: print("%d-%d" % (c["chapter"], s["stage"]))')}
one() {
  s=$1 c=${1%-*}
  scene=$s
  [ "$c" -ge 3 ] && scene=content/packages/stage/stage$c/scenes/$s.json
  out=content/certificates/$s.replay.json
  if line=$("$bin" solve --scene "$scene" --missions all --budget "${ALL_BUDGET:-6}" --out "$out" 2>/dev/null); then
    case $line in *'"missions":3'*) echo "$s all $line" ;; *) echo "$s clear $line" ;; esac
  elif line=$("$bin" solve --scene "$scene" --budget "${GOAL_BUDGET:-90}" --out "$out" 2>/dev/null); then
    echo "$s goal $line"
  else
    rm -f "$out"
    echo "$s UNSOLVED $line"
    return 1
  fi
}
failed=0
for s in $stages; do echo "$s"; done | {
  while read -r s; do
    while [ "$(jobs -p | wc -l)" -ge "${JOBS:-3}" ]; do sleep 0.2; done
    one "$s" &
  done
  wait
} | tee /tmp/certify.$$.log
grep -q UNSOLVED /tmp/certify.$$.log && failed=1
rm -f /tmp/certify.$$.log
exit $failed
