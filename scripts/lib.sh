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
