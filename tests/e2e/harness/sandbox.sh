#!/usr/bin/env bash
# Provides an X display and, given "wine", a throwaway Wine prefix. Prints their environment on one
# line, and takes them down when standard input closes, as it also does when the tests are killed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
functions=$here/../../../scripts/wine.sh
. "$functions"

serve() {
    xvfb_start
    for name in DISPLAY "$@"; do
        printf '%s=%s\t' "$name" "${!name}"
    done
    echo
    read -r || true
}

if [[ ${1:-} != wine ]]; then
    trap xvfb_stop EXIT
    serve
    exit
fi

cache=${KESTIL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestil}/e2e
recipe=$({ WINEDEBUG=-all wine --version; cat "$functions" "$here/handlers.reg"; } | sha256sum)
template=$cache/template-${recipe:0:12}

unset DISPLAY WAYLAND_DISPLAY
wine_make_prefix "$template"
(
    flock 9
    [[ -e $template/.handlers ]] && exit
    wine reg import "Z:$here/handlers.reg" >/dev/null 9>&-
    wine_stop
    touch "$template/.handlers"
) 9>"$template/.lock"

wine_use_prefix "$(mktemp -d "$cache/prefix-XXXXXX")"
trap 'wine_stop || true; xvfb_stop; rm -rf "$WINEPREFIX"' EXIT
# Without this, a reader that is already gone would end the script before it has cleaned up.
trap exit PIPE

# The system files are large and never written, so hard links do for them.
mkdir "$WINEPREFIX/drive_c"
cp -a "$template"/{*.reg,.update-timestamp,dosdevices} "$WINEPREFIX"
cp -a "$template"/drive_c/{users,ProgramData} "$WINEPREFIX/drive_c"
cp -al "$template"/drive_c/{windows,Program\ Files*} "$WINEPREFIX/drive_c"

serve WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
