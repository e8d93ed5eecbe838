#!/usr/bin/env bash
# Fails when a text the window translates has no French translation: the
# sources are read again into a copy of the catalogue, and any message left
# unfinished is listed.
# Usage: tools/check_catalogue.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
source_dir=$2
copy=$(mktemp --suffix=.ts)
trap 'rm -f "$copy"' EXIT
cp "$source_dir/window/translations/tessaly_fr.ts" "$copy"
"$lupdate" -silent "$source_dir/window" "$source_dir/app" "$source_dir/core" -ts "$copy"
missing=$(grep -B4 'type="unfinished"' "$copy" | grep '<source>' || true)
if [[ -n $missing ]]; then
  echo "not translated into French:" >&2
  echo "$missing" >&2
  exit 1
fi
