# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Sourced by the session scripts (tests/*-session): a scratch folder, the
# processes a session starts and stops again, a private Xvfb, and waiting
# for what the program prints.
#
#   session_begin NAME    the folder $work, removed on exit, when the exit
#                         trap also ends every process session_track took,
#                         newest first, and before that, when the script
#                         fails, calls session_on_failure if it is defined;
#                         NAME begins the messages
#   session_track PID     ends PID on exit
#   session_xvfb [OPTION...]
#                         a 1024x768x24 Xvfb of its own on a free display,
#                         with no TCP, exported as DISPLAY
#   session_wait_line PID FILE LINE TENTHS
#                         waits up to TENTHS tenths of a second for FILE to
#                         hold LINE, a whole line (carriage returns aside),
#                         while PID runs; otherwise says why in $session_missed
#                         and returns 1
#   session_wait_exit PID TENTHS
#                         waits up to TENTHS tenths of a second for PID to
#                         end and puts its exit status in $session_status;
#                         returns 1 when it is still running

session_begin() {
    session_name=$1
    session_pids=()
    work=$(mktemp -d "${TMPDIR:-/tmp}/hopsumw-$1.XXXXXX")
    trap session_end EXIT
}

session_track() { session_pids+=("$1"); }

session_end() {
    local status=$? i pid
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        pid=${session_pids[i]}
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && declare -F session_on_failure >/dev/null; then
        session_on_failure || true
    fi
    rm -rf "$work"
    exit "$status"
}

session_xvfb() {
    # Xvfb picks a free display number and writes it to the file.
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

session_wait_line() {
    local pid=$1 file=$2 line=$3 tenths=$4 _
    for _ in $(seq "$tenths"); do
        tr -d '\r' <"$file" | grep -qxF -- "$line" && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            session_missed="the program ended before the $line"
            return 1
        fi
        sleep 0.1
    done
    tr -d '\r' <"$file" | grep -qxF -- "$line" && return 0
    session_missed="the session did not reach the $line"
    return 1
}

session_wait_exit() {
    local pid=$1 tenths=$2 _ i
    for _ in $(seq "$tenths"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 1
    session_status=0
    wait "$pid" || session_status=$?
    # Ended and waited for: nothing left for the exit trap to end.
    for i in "${!session_pids[@]}"; do
        [ "${session_pids[i]}" = "$pid" ] && session_pids[i]=
    done
    return 0
}

# session_check_transcript FILE HOW: FILE, the program's output, holds every
# line of the expected session (tests/lib/session-transcript) and
# "drove: HOW"; otherwise names the first missing line in $session_missed
# and returns 1.
session_check_transcript() {
    local file=$1 how=$2 lines line
    lines=$(tr -d '\r' <"$file")
    while IFS= read -r line; do
        case $line in '#'* | '') continue ;; esac
        if ! grep -qxF -- "$line" <<<"$lines"; then
            session_missed="missing: $line"
            return 1
        fi
    done < <(cat "${BASH_SOURCE[0]%/*}/session-transcript"; echo "drove: $how")
}
