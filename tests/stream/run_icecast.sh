#!/usr/bin/env bash
# Runs a private icecast2 on 127.0.0.1 fed by ffmpeg looping an MP3 into the
# mount /live.mp3, for the stream tests. Prints "ready" once the mount plays,
# then waits. Everything it starts dies with it: on SIGTERM, on the end of
# its lifetime, or when one of its two servers stops.
#
# usage: run_icecast.sh DIRECTORY MP3 PORT PASSWORD STATION_NAME LIFETIME_SECONDS
set -euo pipefail

directory=${1:?directory}
mp3=${2:?mp3 file}
port=${3:?port}
password=${4:?password}
station=${5:?station name}
lifetime=${6:?lifetime in seconds}

command -v icecast2 >/dev/null || { echo "icecast2 is not installed (tools/install-deps.sh)" >&2; exit 3; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed (tools/install-deps.sh)" >&2; exit 3; }
command -v curl >/dev/null || { echo "curl is not installed (tools/install-deps.sh)" >&2; exit 3; }

children=()
cleanup() {
  trap - EXIT TERM INT
  for pid in "${children[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  sleep 0.2
  for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# icecast2 refuses to run as root unless it may change to another user; that
# user must then still read the configuration and the web files.
mkdir -p "$directory"
chmod 755 "$directory"
security=""
if [ "$(id -u)" -eq 0 ]; then
  security="<security><changeowner><user>nobody</user><group>nogroup</group></changeowner></security>"
fi
cat >"$directory/icecast.xml" <<XML
<icecast>
  <location>test</location>
  <admin>test@localhost</admin>
  <limits>
    <clients>20</clients>
    <sources>2</sources>
    <burst-size>65535</burst-size>
    <source-timeout>10</source-timeout>
  </limits>
  <authentication>
    <source-password>$password</source-password>
    <admin-user>admin</admin-user>
    <admin-password>$password</admin-password>
  </authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket>
    <port>$port</port>
    <bind-address>127.0.0.1</bind-address>
  </listen-socket>
  <fileserve>0</fileserve>
  <paths>
    <basedir>/usr/share/icecast2</basedir>
    <logdir>$directory</logdir>
    <webroot>/usr/share/icecast2/web</webroot>
    <adminroot>/usr/share/icecast2/admin</adminroot>
  </paths>
  <logging>
    <accesslog>-</accesslog>
    <errorlog>-</errorlog>
    <loglevel>2</loglevel>
  </logging>
  $security
</icecast>
XML
chmod 644 "$directory/icecast.xml"

# Their logs stay in the directory; the tests' output shows only the verdicts.
# Now and then icecast2 crashes while it starts up or when its source
# connects (seen on a loaded machine): the pair gets three tries, each
# waited for (bounded) until the mount plays.
start_servers() {
  timeout --foreground --kill-after=2 "$lifetime" icecast2 -c "$directory/icecast.xml" 2>>"$directory/icecast.log" &
  icecast=$!
  local answered=
  for _ in $(seq 50); do
    if curl -s -m 1 -o /dev/null "http://127.0.0.1:$port/"; then
      answered=1
      break
    fi
    kill -0 "$icecast" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$answered" ] || return 1

  timeout --foreground --kill-after=2 "$lifetime" ffmpeg -nostdin -loglevel error -re -stream_loop -1 -i "$mp3" \
    -c copy -content_type audio/mpeg -ice_name "$station" -ice_genre "Test Genre" \
    -ice_url "http://station.example/" -f mp3 "icecast://source:$password@127.0.0.1:$port/live.mp3" \
    2>>"$directory/ffmpeg.log" &
  source=$!
  # The mount exists once the source is connected.
  for _ in $(seq 100); do
    kill -0 "$icecast" 2>/dev/null || return 1
    # curl ends by its time limit on a live stream; only the status counts.
    status=$(curl -s -m 0.5 -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/live.mp3" 2>/dev/null || true)
    [ "$status" = 200 ] && return 0
    sleep 0.1
  done
  return 1
}

for _ in 1 2 3; do
  icecast=
  source=
  if start_servers; then
    children+=("$icecast" "$source")
    echo ready
    break
  fi
  # timeout hands TERM on to the server it runs; KILL would orphan it on the port.
  for pid in $icecast $source; do kill -TERM "$pid" 2>/dev/null || true; done
  sleep 0.3
  for pid in $icecast $source; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
done

# Lives until killed or until either server ends (a lifetime ran out).
wait -n
