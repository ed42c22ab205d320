# Sourced by the run and test scripts: starts a private Xvfb and exports DISPLAY.
# The server is stopped when the sourcing shell exits.
start_xvfb() {
    local display
    for display in $(seq 90 120); do
        if [ ! -e "/tmp/.X${display}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display}" ]; then
            # -noreset: a test connecting just as the previous one leaves is not refused. 1200
            # lines: a client window at scale 2 (1032 pixels tall) fits whole.
            Xvfb ":${display}" -screen 0 1600x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
            XVFB_PID=$!
            export DISPLAY=":${display}"
            trap 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null' EXIT
            for _ in $(seq 1 50); do
                xdpyinfo >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            echo "Xvfb did not start on :${display}" >&2
            return 1
        fi
    done
    echo "No free X display number found" >&2
    return 1
}
