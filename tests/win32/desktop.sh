# Vorlet — what the end-to-end scripts of the Windows programs share:
# waiting for the windows of a program under Wine in the X server, as xdotool
# sees them. Sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to $2 seconds (default 60) for a visible window whose title
# matches $1 whole (an extended regular expression), and for it to settle;
# prints its id.
wait_window() {
    local title=$1 seconds=${2:-60} id
    for ((i = 0; i < seconds * 5; ++i)); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            # Wine hands the keyboard to the new window a moment after it
            # shows; keys sent before that are lost.
            sleep 0.7
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "no window \"$title\" within $seconds s"
}

# Waits up to 30 seconds until no visible window is titled exactly $1.
wait_gone() {
    for ((i = 0; i < 150; ++i)); do
        if ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    fail "window \"$1\" still there after 30 s"
}
