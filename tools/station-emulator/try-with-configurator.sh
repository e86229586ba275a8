#!/usr/bin/env bash
# Starts the configurator and the station emulator together inside a
# network namespace of their own, joined by a veth pair: the configurator
# uses card "cfg0", the emulator answers on "sta0". Nothing leaves this
# machine and nothing reaches its real networks.
#
#   tools/station-emulator/try-with-configurator.sh [project] [emulator options...]
#
# Without a project the demo site (three stations) is used. Emulator options
# follow, for example:  --report-ip 101=192.168.0.201 --silent 102
# Needs the build (./run.sh build), iproute2, and root or user namespaces.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build}
emulator=$build/tools/station-emulator
configurator=$build/configurator

for f in "$emulator" "$configurator"; do
    [ -x "$f" ] || { echo "$f is missing: build first (./run.sh build)" >&2; exit 1; }
done

if [ -z "${STATION_EMULATOR_NAMESPACE:-}" ]; then
    export STATION_EMULATOR_NAMESPACE=1
    if [ "$(id -u)" -eq 0 ]; then
        exec unshare --net "$0" "$@"
    fi
    # As a user: a user namespace gives the right to set up the network one.
    exec unshare --map-root-user --net "$0" "$@"
fi

# Inside the namespace.
ip link set lo up
ip link add cfg0 type veth peer name sta0
ip addr add 192.0.2.1/24 dev cfg0
ip addr add 192.0.2.2/24 dev sta0
ip link set cfg0 up
ip link set sta0 up
ip route add 232.0.0.0/8 dev cfg0
# Both ends live in this one namespace: let each take the other's datagrams.
for i in all cfg0 sta0; do
    echo 1 > "/proc/sys/net/ipv4/conf/$i/accept_local"
    echo 0 > "/proc/sys/net/ipv4/conf/$i/rp_filter"
done

project=$here/demo/demo-site.json
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    project=$1
    shift
fi

"$emulator" -i sta0 "$project" "$@" &
emulator_pid=$!
trap 'kill "$emulator_pid" 2>/dev/null || true; wait "$emulator_pid" 2>/dev/null || true' EXIT
sleep 0.3
kill -0 "$emulator_pid" 2>/dev/null || { echo "the emulator did not start" >&2; exit 1; }

echo "Configurator: choose the network card cfg0 (File > Network), load $project," >&2
echo "then Instruments > Programmer > Read configuration." >&2
"$configurator"
