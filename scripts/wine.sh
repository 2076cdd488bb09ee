# Shell functions for running Windows programs under Wine. Source this file from bash.

KESTIL_SCREEN=1920x1080

# wine_use_prefix DIR: points this shell's Wine commands at DIR.
wine_use_prefix() {
    export WINEPREFIX=$1
    export WINEARCH=win64
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES='mscoree=;mshtml=;winemenubuilder.exe='
    # Wine decodes file names by the locale.
    [[ $(locale charmap 2>/dev/null) == UTF-8 ]] || export LC_ALL=C.UTF-8
}

# wine_make_prefix DIR: like wine_use_prefix, and creates the prefix unless it is complete.
# A new prefix has no link to the real home folder, shows no crash dialog, and keeps its windows in
# a virtual desktop. Programs without windows run in it without a display.
wine_make_prefix() {
    wine_use_prefix "$1"
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        [[ -e $WINEPREFIX/.complete ]] && exit
        echo "Creating the Wine prefix $WINEPREFIX" >&2
        _wine_fill_prefix 9>&- && touch "$WINEPREFIX/.complete"
    ) 9>"$WINEPREFIX/.lock" || {
        echo "Wine could not create the prefix $WINEPREFIX" >&2
        return 1
    }
}

_wine_fill_prefix() {
    unset DISPLAY WAYLAND_DISPLAY
    wine wineboot --init >/dev/null 2>&1 || return
    cat >"$WINEPREFIX/drive_c/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine]
"Version"="win10"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="$KESTIL_SCREEN"
REG
    wine reg import 'C:\settings.reg' >/dev/null || return
    rm "$WINEPREFIX/drive_c/settings.reg"
    wine_stop

    local link
    while IFS= read -r -d '' link; do
        rm "$link" && mkdir "$link" || return
    done < <(find "$WINEPREFIX/drive_c/users" -type l -print0)
}

# Ends every program in this shell's prefix and waits until its registry is written.
wine_stop() {
    : "${WINEPREFIX:?wine_use_prefix must come first}"
    wineserver -k || true
    wineserver -w
}

# Starts Xvfb on a free display, exports DISPLAY and sets XVFB_PID. Pair it with xvfb_stop.
xvfb_start() {
    local folder number=
    folder=$(mktemp -d)
    mkfifo "$folder/display"
    Xvfb -displayfd 3 -screen 0 "${KESTIL_SCREEN}x24" -nolisten tcp -noreset \
        3>"$folder/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r number <"$folder/display" || true
    rm -r "$folder"
    if [[ -z $number ]]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=:$number
}

xvfb_stop() {
    [[ -n ${XVFB_PID:-} ]] || return 0
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}
