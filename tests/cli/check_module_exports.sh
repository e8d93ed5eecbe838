#!/bin/sh
# The Qt part exports its one entry and nothing of the engine, and takes
# ErrorCode from the program that loads it, which exports it.
# Usage: check_module_exports.sh MODULE PROGRAM
set -eu
module=$1
program=$2
exported=$(nm -D --defined-only "$module" | awk '{ print $3 }')
if [ "$exported" != tessaly_qt_run ]; then
  echo "the module exports more than its entry:" >&2
  echo "$exported" | head -20 >&2
  exit 1
fi
if ! nm -D --undefined-only "$module" | awk '{ print $2 }' | grep -qx ErrorCode; then
  echo "the module does not take ErrorCode from the program" >&2
  exit 1
fi
if ! nm -D --defined-only "$program" | awk '{ print $3 }' | grep -qx ErrorCode; then
  echo "the program does not export ErrorCode" >&2
  exit 1
fi
echo "the module exports tessaly_qt_run alone and uses the program's ErrorCode"
