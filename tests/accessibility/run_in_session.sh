#!/usr/bin/env bash
# Runs a command on a virtual display with a D-Bus session of its own, in
# which the accessibility bus starts on demand and a keyring is unlocked, so
# the walk touches nothing outside the test.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -c '
  printf "%s" "kavro-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"
' bash "$@"
