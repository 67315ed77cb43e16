#!/usr/bin/env bash
# Runs a scenario script against the headless game in a fresh data folder. A line
# "#--- restart" splits the script into runs of the game one after another on the same data
# folder (the runner itself reads that line as a comment). Extra options of a run may be given
# on a line "#--- options: --clock 2026-01-01T10:00:00". The runs start in the script's folder, so
# a scenario names its answer files as data/...
set -u
game=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
part=0
status=0
tmp=$(mktemp -d)
awk -v dir="$tmp" 'BEGIN{n=0; f=dir"/part0"} /^#--- restart/{n++; f=dir"/part"n; next} {print > f}' "$script"
game=$(realpath "$game")
cd "$(dirname "$script")" || exit 2
for f in $(ls "$tmp"/part* | sort -V); do
  opts=$(grep -m1 '^#--- options:' "$f" | sed 's/^#--- options://')
  # shellcheck disable=SC2086
  "$game" --headless --data-dir "$data" $opts --script "$f"
  status=$?
  if [ $status -ne 0 ]; then
    echo "scenario $(basename "$script"), run $part: exit status $status"
    break
  fi
  part=$((part + 1))
done
rm -rf "$tmp"
exit $status
