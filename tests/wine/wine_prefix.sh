# shellcheck shell=bash
# A fresh Wine prefix of a check's own, as every Wine check makes it: quiet, no desktop menu
# entries, no .NET or browser installers asked for.
# Sourced; then:
#   make_wine_prefix DIR     sets WINEPREFIX (DIR), WINEDEBUG and WINEDLLOVERRIDES for what the
#                            caller runs next and sets the prefix up (wineboot); status 1 when
#                            wineboot fails. DIR must not exist yet or be a prefix already.
#   stop_wine_prefix DIR     ends the prefix's wineserver, if one runs (for the caller's cleanup,
#                            before DIR is removed).

make_wine_prefix() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  wineboot -i >/dev/null 2>&1
}

stop_wine_prefix() {
  if [ -d "$1" ]; then WINEPREFIX="$1" wineserver -k 2>/dev/null || true; fi
}
