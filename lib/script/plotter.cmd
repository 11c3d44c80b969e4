#!/bin/sh
# plotter.cmd PLOTTER FILE MODE: sends plot files to the print queue "plotterPLOTTER" (plotter1,
# plotter2, ...) unchanged. MODE 0: FILE is one file. MODE 1: FILE is a pattern such as
# "/home/x/Tolvix/plot/*.H2"; every file it matches is sent. Exit code 2: no print system here.
set -u
command -v lpr >/dev/null 2>&1 || exit 2
queue="plotter$1"
pattern="$2"
if [ "$3" = 1 ]; then
  # The pattern expands to file names here, and is never split at blanks.
  IFS=''
  set -- $pattern
  unset IFS
else
  set -- "$pattern"
fi
if [ ! -e "$1" ]; then
  echo "plotter.cmd: no plot file $pattern" >&2
  exit 1
fi
exec lpr -P "$queue" -o raw -- "$@"
