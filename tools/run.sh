#!/usr/bin/env bash
# `make run`: starts the local service (unless one already answers on its port), waits until it
# listens, runs the app, and stops the service it started when the app exits. The service keeps
# its data in its default folder, so accounts and meetings stay between runs.
set -euo pipefail
build=${1:?usage: tools/run.sh BUILD_FOLDER [app arguments]}
shift
api=${TAVREL_SERVICE_API:-127.0.0.1:8001}
stream=${TAVREL_SERVICE_STREAM:-127.0.0.1:8002}

if curl -fsS "http://$api/api/v1/health" 2>/dev/null | grep -q tavrel-service; then
  echo "run: using the local service already running on $api"
else
  log=$(mktemp "${TMPDIR:-/tmp}/tavrel-service.XXXXXX")
  "$build/bin/tavrel-service" --api "$api" --stream "$stream" > >(tee "$log") 2>&1 &
  service=$!
  trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; rm -f "$log"' EXIT
  until grep -q '^stream listening on' "$log"; do
    if ! kill -0 "$service" 2>/dev/null; then
      echo "run: the local service did not start (see above)" >&2
      exit 1
    fi
    sleep 0.1
  done
fi
"$build/bin/tavrel" "$@"
