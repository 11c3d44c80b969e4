#!/bin/sh
# hardcopy.cmd COPIES MIRROR,ROTATE DEVICE NUMBER: prints a picture of the screen on the print
# queue DEVICE (the value of the line "PhardcopyNUMBER" of the plotter configuration).
# hardcopy.cmd COPIES MIRROR,ROTATE fm FILE: prints the file on the default print queue.
# Exit code 2: no print system (or, for the screen, no screen picture program "import") here.
set -u
command -v lpr >/dev/null 2>&1 || exit 2
copies="$1"
if [ "$3" = fm ]; then
  exec lpr -# "$copies" -- "$4"
fi
command -v import >/dev/null 2>&1 || exit 2
picture=$(mktemp "${TMPDIR:-/tmp}/hardcopy-XXXXXX") || exit 1
import -window root "png:$picture" && lpr -P "$3" -# "$copies" -- "$picture"
status=$?
rm -f -- "$picture"
exit "$status"
