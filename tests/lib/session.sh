# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Sourced by the session scripts (tests/*-session).

# session_begin NAME: a scratch folder $work; on exit every process that
# session_track took is ended, newest first, session_on_failure (when the
# script defines it) speaks if the script failed, and $work goes.
session_begin() {
    session_name=$1
    session_pids=()
    work=$(mktemp -d "${TMPDIR:-/tmp}/hopsumw-$1.XXXXXX")
    trap session_end EXIT
}
session_track() { session_pids+=("$1"); }
session_end() {
    local status=$? i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        [ -n "${session_pids[i]}" ] || continue
        kill "${session_pids[i]}" 2>/dev/null || true
        wait "${session_pids[i]}" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && declare -F session_on_failure >/dev/null; then
        session_on_failure || true
    fi
    rm -rf "$work"
    exit "$status"
}

# session_fail MESSAGE: says MESSAGE, shows what the program printed on its
# standard output and error ($work/out, $work/err) and fails.
session_fail() {
    echo "$session_name: $1" >&2
    echo "--- program's output" >&2; cat "$work/out" >&2
    echo "--- program's standard error" >&2; cat "$work/err" >&2
    exit 1
}

# session_xvfb [OPTION...]: an Xvfb of its own, 1024x768x24 on a free
# display (it writes the number to the file), no TCP; DISPLAY names it.
session_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
    session_track $!
    exec 3>&-
    local _
    for _ in $(seq 300); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "$session_name: Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
}

# session_wait_line PID FILE LINE TENTHS: waits up to TENTHS tenths of a
# second, while PID runs, for LINE as a whole line of FILE (carriage returns
# aside); otherwise returns 1 with the reason in $session_missed.
session_wait_line() {
    local _
    for _ in $(seq "$4"); do
        grep -qxF -- "$3" < <(tr -d '\r' <"$2") && return 0
        if ! kill -0 "$1" 2>/dev/null; then
            session_missed="the program ended before the $3"
            return 1
        fi
        sleep 0.1
    done
    grep -qxF -- "$3" < <(tr -d '\r' <"$2") && return 0
    session_missed="the session did not reach the $3"
    return 1
}

# session_wait_exit PID TENTHS: waits up to TENTHS tenths of a second for PID
# to end, with its exit status in $session_status; returns 1 if it runs on.
session_wait_exit() {
    local _ i
    for _ in $(seq "$2"); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && return 1
    session_status=0
    wait "$1" || session_status=$?
    for i in "${!session_pids[@]}"; do
        [ "${session_pids[i]}" != "$1" ] || session_pids[i]=
    done
}

# session_check_transcript FILE HOW: FILE, the program's output, holds every
# line of tests/lib/session-transcript and "drove: HOW"; otherwise returns 1
# naming the first missing line in $session_missed.
session_check_transcript() {
    local lines line
    lines=$(tr -d '\r' <"$1")
    while IFS= read -r line; do
        case $line in '#'* | '') continue ;; esac
        if ! grep -qxF -- "$line" <<<"$lines"; then
            session_missed="missing: $line"
            return 1
        fi
    done < <(cat "${BASH_SOURCE[0]%/*}/session-transcript"; echo "drove: $2")
}
