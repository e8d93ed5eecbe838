#!/usr/bin/env bash
# Builds the package a second time from the same tree (the files git
# tracks or would track), in another folder and at another time, and
# checks it is byte for byte the one given.
# Usage: deb_reproducible.sh PACKAGE.deb
set -euo pipefail
first=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/tessaly-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
mkdir "$work/another-source-folder"
# The tree as it is, edits not yet committed included, without the build
# folders and whatever else git ignores.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
   tar --null -T - -c) | tar -x -C "$work/another-source-folder"
sleep 2  # another time: a clock that leaks into the package shows
second=$("$work/another-source-folder/tools/build_deb.sh" "$work/another-build-folder" | tail -1)
if cmp "$first" "$second"; then
  echo "the second build is identical: $(sha256sum <"$first" | cut -c1-16)"
  exit 0
fi
# What differs, for whoever mends it.
for deb in "$first" "$second"; do
  mkdir -p "$work/unpacked/$(basename "$(dirname "$deb")")"
  dpkg-deb -R "$deb" "$work/unpacked/$(basename "$(dirname "$deb")")"
done
diff -r "$work/unpacked/"* >&2 || true
echo "the two builds differ" >&2
exit 1
