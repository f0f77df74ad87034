#!/usr/bin/env bash
# One command: install what is missing, build, start the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Start it from a desktop session, or without one under a virtual X server:" >&2
  echo "    xvfb-run -a build/src/app/html-quendle" >&2
  exit 2
fi
exec build/src/app/html-quendle "$@"
