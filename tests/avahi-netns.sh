#!/usr/bin/env bash
# Runs a test program beside a real Avahi daemon, in a network namespace made for it:
# a veth pair inside the namespace, a private /run with its own system bus and daemon.
# The machine's own interfaces and daemons are never touched. Needs root; exit code 77
# (skipped) without it or without the packages.
set -euo pipefail

program=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root for a network namespace"
    exit 77
fi
for tool in ip unshare dbus-daemon avahi-daemon avahi-publish; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

ns="torvane-avahi-$$"
cleanup() {
    local pids
    pids=$(ip netns pids "$ns" 2>/dev/null || true)
    if [ -n "$pids" ]; then
        kill $pids 2>/dev/null || true
        sleep 0.2
        kill -9 $pids 2>/dev/null || true
    fi
    ip netns del "$ns" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A run that was killed outright leaves its namespace behind: remove those of dead runs.
for stale in $(ip netns list | awk '/^torvane-avahi-[0-9]+/ {print $1}'); do
    kill -0 "${stale#torvane-avahi-}" 2>/dev/null || ip netns del "$stale" 2>/dev/null || true
done

ip netns add "$ns"
ip -n "$ns" link add va type veth peer name vb
ip -n "$ns" addr add 10.77.0.1/24 dev va
ip -n "$ns" addr add 10.77.0.2/24 dev vb
for link in lo va vb; do
    ip -n "$ns" link set "$link" up
done

ip netns exec "$ns" unshare -m --propagation private bash -c '
    set -eu
    mount -t tmpfs tmpfs /run
    mkdir -p /run/dbus /run/avahi-daemon
    dbus-daemon --system --fork
    avahi-daemon -D --no-drop-root --no-chroot --no-rlimits
    for _ in $(seq 1 100); do
        avahi-daemon -c && break
        sleep 0.1
    done
    status=0
    # Tests may replace system files here: this mount namespace is theirs alone.
    TORVANE_PRIVATE_MOUNTS=1 "$@" || status=$?
    avahi-daemon -k || true
    kill "$(cat /run/dbus/pid)" 2>/dev/null || true
    exit "$status"
' avahi-netns "$program" "${@:2}"
