#!/usr/bin/env bash
# The local service's signed-in REST reads under load: wrk with 64 connections on the dashboard
# query and on one project's record, beside the same reply bodies served as static files by a
# plain file server on this machine (the limit).
#   bench/service_rest.sh BUILD_FOLDER [SECONDS]
set -euo pipefail
build=${1:?usage: bench/service_rest.sh BUILD_FOLDER [SECONDS]}
seconds=${2:-10}
work=$(mktemp -d "${TMPDIR:-/tmp}/service-rest.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/tavrel-service" --data "$work/data" --api 127.0.0.1:0 --stream 127.0.0.1:0 \
  --seed-user "bench@test.local:bench-password" >"$work/service.log" 2>&1 &
pids+=($!)
until grep -q '^stream listening' "$work/service.log"; do sleep 0.1; done
api=$(sed -n 's/^api listening on //p' "$work/service.log")

json() { curl -fsS -X "$1" "$api$2" -H 'Content-Type: application/json' ${4:+-H "Authorization: Bearer $4"} ${3:+-d "$3"}; }
token=$(json POST /api/v1/auth/login '{"email":"bench@test.local","password":"bench-password"}' |
  sed -n 's/.*"access_token":"\([^"]*\)".*/\1/p')
for i in $(seq 1 12); do
  json POST /api/v1/projects "{\"name\":\"Project $i\",\"description\":\"Bench project $i\"}" "$token" >/dev/null
done
project=$(json GET /api/v1/projects "" "$token" |
  node -e 'let s = ""; process.stdin.on("data", (d) => (s += d)).on("end", () => console.log(JSON.parse(s)[0].id));')

mkdir -p "$work/static"
json GET "/api/v1/projects/dashboard?limit=12&sort=last_meeting_desc" "" "$token" >"$work/static/dashboard.json"
json GET "/api/v1/projects/$project" "" "$token" >"$work/static/project.json"
port=$((20000 + RANDOM % 40000))
"$build/bin/static_file_server" "$work/static" "$port" &
pids+=($!)
until curl -fsS "http://127.0.0.1:$port/project.json" >/dev/null 2>&1; do sleep 0.1; done

# Prints "requests/s p99" for one address.
measure() {
  wrk -t2 -c64 -d"${seconds}s" --latency ${2:+-H "Authorization: Bearer $2"} "$1" |
    awk '/Requests\/sec/ {rps=$2} /^ +99%/ {p99=$2} END {print rps, p99}'
}

printf '%-28s %14s %10s %14s %10s\n' "read (64 connections)" "service req/s" "p99" "static req/s" "p99"
for read in "dashboard:/api/v1/projects/dashboard?limit=12&sort=last_meeting_desc:dashboard.json" \
  "project:/api/v1/projects/$project:project.json"; do
  IFS=: read -r name path file <<<"$read"
  read -r rps p99 < <(measure "$api$path" "$token")
  read -r baseRps baseP99 < <(measure "http://127.0.0.1:$port/$file")
  printf '%-28s %14s %10s %14s %10s\n' "$name" "$rps" "$p99" "$baseRps" "$baseP99"
done
