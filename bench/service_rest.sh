#!/usr/bin/env bash
# The local service's signed-in REST reads under load: wrk with 64 connections on the dashboard
# query and on one project's record, beside the same reply bodies served as static files by a
# plain file server on this machine (the limit).
#   bench/service_rest.sh BUILD_FOLDER [SECONDS] [big]
# With "big" the data folder is first filled through the stores (seed_data_folder: 200 projects,
# 5,000 meetings, 500,000 transcript rows, 1,000 notes for one user) and the reads are the
# dashboard, a filtered page of the biggest project's meetings, a page of a meeting's transcript,
# and a search of each. TAVREL_SEEDED_DATA=FOLDER copies a folder seeded before instead;
# TAVREL_SERVICE=BINARY measures another build of the service (on its own schema).
set -euo pipefail
usage="usage: bench/service_rest.sh BUILD_FOLDER [SECONDS] [big]"
build=${1:?$usage}
seconds=${2:-10}
mode=${3:-small}
service=${TAVREL_SERVICE:-$build/bin/tavrel-service}
work=$(mktemp -d "${TMPDIR:-/tmp}/service-rest.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$mode" = big ]; then
  if [ -n "${TAVREL_SEEDED_DATA:-}" ]; then
    cp -r "$TAVREL_SEEDED_DATA" "$work/data"
  else
    "$build/bin/seed_data_folder" "$work/data" bench@test.local | tee "$work/seeded.txt"
  fi
fi

"$service" --data "$work/data" --api 127.0.0.1:0 --stream 127.0.0.1:0 \
  --seed-user "bench@test.local:bench-password" >"$work/service.log" 2>&1 &
pids+=($!)
until grep -q '^stream listening' "$work/service.log"; do sleep 0.1; done
api=$(sed -n 's/^api listening on //p' "$work/service.log")

json() { curl -fsS -X "$1" "$api$2" -H 'Content-Type: application/json' ${4:+-H "Authorization: Bearer $4"} ${3:+-d "$3"}; }
token=$(json POST /api/v1/auth/login '{"email":"bench@test.local","password":"bench-password"}' |
  sed -n 's/.*"access_token":"\([^"]*\)".*/\1/p')
# Prints the JavaScript expression $1 of the JSON value `v` read from standard input.
node_read() { node -e "let s = ''; process.stdin.on('data', (d) => (s += d)).on('end', () => { const v = JSON.parse(s); console.log($1); });"; }
mkdir -p "$work/static"
# Each read: a name, its path on the API, and the file its reply is kept in for the file server.
reads=("dashboard|/api/v1/projects/dashboard?limit=12&sort=last_meeting_desc|dashboard.json")
if [ "$mode" = big ]; then
  # The project with the most meetings, and its newest meeting.
  project=$(json GET /api/v1/projects "" "$token" |
    node_read 'v.reduce((a, b) => (b.meeting_count > a.meeting_count ? b : a)).id')
  meeting=$(json GET "/api/v1/recordings/project/$project/list?page=1&page_size=1" "" "$token" |
    node_read 'v.items[0].id')
  reads+=("meetings page, status filter|/api/v1/recordings/project/$project/list?page=3&page_size=20&status=done|list.json"
    "meetings search|/api/v1/recordings/project/$project/list?page=1&page_size=20&q=deploy|search.json"
    "transcript page|/api/v1/recordings/$meeting/transcript-segments/page?limit=50&after_sequence=40|segments.json"
    "transcript search|/api/v1/recordings/$meeting/transcript-segments/page?limit=50&q=deploy|segment-search.json")
else
  for i in $(seq 1 12); do
    json POST /api/v1/projects "{\"name\":\"Project $i\",\"description\":\"Bench project $i\"}" "$token" >/dev/null
  done
  project=$(json GET /api/v1/projects "" "$token" | node_read 'v[0].id')
  reads+=("project|/api/v1/projects/$project|project.json")
fi
for read in "${reads[@]}"; do
  IFS='|' read -r name path file <<<"$read"
  json GET "$path" "" "$token" >"$work/static/$file"
done
port=$((20000 + RANDOM % 40000))
"$build/bin/static_file_server" "$work/static" "$port" &
pids+=($!)
until curl -fsS "http://127.0.0.1:$port/dashboard.json" >/dev/null 2>&1; do sleep 0.1; done

# Prints "requests/s p99" for one address.
measure() {
  wrk -t2 -c64 -d"${seconds}s" --latency ${2:+-H "Authorization: Bearer $2"} "$1" |
    awk '/Requests\/sec/ {rps=$2} /^ +99%/ {p99=$2} END {print rps, p99}'
}

printf '%-30s %14s %10s %14s %10s\n' "read (64 connections)" "service req/s" "p99" "static req/s" "p99"
for read in "${reads[@]}"; do
  IFS='|' read -r name path file <<<"$read"
  read -r rps p99 < <(measure "$api$path" "$token")
  read -r baseRps baseP99 < <(measure "http://127.0.0.1:$port/$file")
  printf '%-30s %14s %10s %14s %10s\n' "$name" "$rps" "$p99" "$baseRps" "$baseP99"
done
