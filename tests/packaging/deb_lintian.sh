#!/usr/bin/env bash
# Checks the package as Debian's archive would: lintian with every tag
# shown, pedantic and experimental ones too. An error or a warning fails,
# and so does lintian failing to run; the informational tags left are
# listed (the README says why each stays).
# Usage: deb_lintian.sh PACKAGE.deb
set -uo pipefail
lintian --pedantic --display-info --display-experimental --fail-on error,warning "$1"
status=$?
case $status in
  0) echo "lintian: no errors, no warnings" ;;
  1) echo "lintian reports errors or warnings" >&2 ;;
  *) echo "lintian could not check $1 (status $status)" >&2 ;;
esac
exit $status
