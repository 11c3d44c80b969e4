#!/bin/sh
# rm_plotter.cmd PLOTTER: removes the user's jobs from the print queue "plotterPLOTTER".
# Exit code 2: no print system here.
set -u
command -v lprm >/dev/null 2>&1 || exit 2
exec lprm -P "plotter$1" -
