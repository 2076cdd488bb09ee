# What all scripts share. Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Exported, so that the cache stays where it is when a test run moves HOME.
export KESTIL_CACHE=${KESTIL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestil}

say() {
    printf '==> %s\n' "$*" >&2
}

die() {
    printf 'error: %s\n' "$*" >&2
    exit 1
}

source_folder() { # name sha256
    echo "$KESTIL_CACHE/sources/$1-${2:0:12}"
}

# Keeps whatever runs next away from the user's files and display. Sets `scratch` to a folder that
# is removed on exit.
leave_real_home() {
    scratch=$(mktemp -d -t kestil-XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
    export HOME=$scratch/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
    export XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
    unset DISPLAY WAYLAND_DISPLAY WINEPREFIX
}
