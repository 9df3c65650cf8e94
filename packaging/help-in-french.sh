#!/bin/sh
# Runs a program of ours in a French session for help2man: the program's
# help in French, its first line "Usage:" as help2man looks for it (help2man
# reads its own words in French only under an installed French locale).
program=$1
shift
LANGUAGE=fr LANG=fr_FR.UTF-8 LC_ALL=C.UTF-8 "$program" "$@" | sed -e 's/^Utilisation : /Usage: /'
