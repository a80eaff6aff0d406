# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Sourced by every script that runs a program on a display of its own: the
# session entries (tests/*-session), tests/windows-dpi-run, .ci/package,
# docs/make-screenshot and bench/startup. Each function says what it needs;
# none changes the caller's shell options.

# session_begin NAME: a scratch folder $work, with XDG_RUNTIME_DIR in it. On
# exit session_on_exit (when the script defines it) runs, every process that
# session_track took is ended, newest first, and $work goes. Before it goes,
# if the script failed, by any path, what the session wrote there is shown on
# standard error, after how long the script failed: the program's output and
# standard error ($work/out, $work/err) and every log ($work/*.log: the X
# server's, the compositor's, the window manager's). An entry that ctest ends
# for running past its time is killed outright, which no trap sees: a
# watcher outside the script's process tree, which ctest's kill does not
# reach, removes $work once the script is gone, whatever ended it.
session_begin() {
    session_name=$1
    session_pids=()
    session_started=$EPOCHREALTIME
    work=$(mktemp -d "${TMPDIR:-/tmp}/hopsumw-$1.XXXXXX")
    trap session_end EXIT
    # The programs' runtime folder too, where Qt would otherwise make one of
    # its own in /tmp that nobody removes.
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    (setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; rm -rf "$2"' \
        session-watcher "$$" "$work" </dev/null >/dev/null 2>&1 &)
}
session_track() { session_pids+=("$1"); }
session_end() {
    local status=$? i
    if declare -F session_on_exit >/dev/null; then
        session_on_exit || true
    fi
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        [ -n "${session_pids[i]}" ] || continue
        kill "${session_pids[i]}" 2>/dev/null || true
        wait "${session_pids[i]}" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ]; then
        session_show_output "$status" >&2 || true
    fi
    rm -rf "$work"
    exit "$status"
}

session_show_output() {
    local started=${session_started/./} file
    echo "$session_name: failed with status $1 after $(((${EPOCHREALTIME/./} - started) / 1000)) ms"
    [ ! -e "$work/out" ] || { echo "--- program's output"; cat "$work/out"; }
    [ ! -e "$work/err" ] || { echo "--- program's standard error"; cat "$work/err"; }
    for file in "$work"/*.log; do
        [ ! -e "$file" ] || { echo "--- ${file##*/}"; cat "$file"; }
    done
}

# session_fail MESSAGE: says MESSAGE and fails (which shows the output).
session_fail() {
    echo "$session_name: $1" >&2
    exit 1
}

# session_xvfb [OPTION...]: an Xvfb of its own, with one screen of
# $session_screen (default 1024x768x24), on a free display (it writes the
# number to the file), no TCP; DISPLAY names it. Each OPTION goes to Xvfb.
session_xvfb() {
    command -v Xvfb >/dev/null || { echo "$session_name: Xvfb is not installed" >&2; exit 1; }
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${session_screen:-1024x768x24}" -nolisten tcp "$@" \
        >"$work/xvfb.log" 2>&1 &
    session_track $!
    exec 3>&-
    local _
    for _ in $(seq 300); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || session_fail "Xvfb did not start"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
}

# session_wait_window PID TITLE SECONDS [POLL]: waits up to SECONDS (whole
# seconds), while PID runs, for a viewable window captioned TITLE on
# $DISPLAY, looking every POLL seconds (default 0.05); its id is then in
# $session_window. Otherwise returns 1 with the reason in $session_missed.
# Needs xdotool.
session_wait_window() {
    local pid=$1 title=$2 until=$((${EPOCHREALTIME/./} + $3 * 1000000))
    session_window=
    while :; do
        session_window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
        [ -z "$session_window" ] || return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            session_missed="the program ended before its window \"$title\" appeared"
            return 1
        fi
        if ((${EPOCHREALTIME/./} > until)); then
            session_missed="no window \"$title\" within $3 s"
            return 1
        fi
        sleep "${4:-0.05}"
    done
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

# --- Wine ------------------------------------------------------------------
# Sourced also by the scripts that run Windows programs: cmake/wine-run,
# tests/windows-dpi-run, tests/windows-session, .ci/windows and
# .ci/windows-setup-program.

# pe_unsigned FILE COPY: COPY is the Windows program or DLL FILE without its
# signature (osslsigncode remove-signature), or FILE itself when unsigned.
pe_unsigned() {
    local said
    rm -f "$2"
    said=$(osslsigncode verify -in "$1" 2>&1 || true)
    if grep -q "No signature found" <<<"$said"; then
        cp "$1" "$2"
    else
        osslsigncode remove-signature -in "$1" -out "$2" >/dev/null
    fi
}

# wine_find: $wine and $wineserver name Debian's wine64 and its server, on
# PATH or where the wine64 package puts them; returns 127, saying what to
# install, when there is none.
wine_find() {
    wine=$(command -v wine64 2>/dev/null || true)
    [ -n "$wine" ] || wine=/usr/lib/wine/wine64
    if [ ! -x "$wine" ]; then
        echo "wine64 is missing (scripts/setup wine64)" >&2
        return 127
    fi
    wineserver=$(command -v wineserver 2>/dev/null || true)
    [ -n "$wineserver" ] || wineserver=$(dirname "$wine")/wineserver64
}

# wine_home DIR: HOME and the XDG folders in DIR, which is made, with a
# Desktop folder of its own. Wine takes a prefix's Desktop, and its other
# shell folders, from the home folder (the home folder itself when it has no
# Desktop), so that nothing in the user's own home folder, a shortcut on the
# desktop or a wine setting, reaches a run that called this.
wine_home() {
    mkdir -p "$1/Desktop" "$1/.config" "$1/.local/share" "$1/.cache"
    HOME=$(cd "$1" && pwd)
    XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    unset XDG_DESKTOP_DIR
}

# wine_use DIR: wine runs in the prefix DIR (WINEPREFIX), with its messages
# off (WINEDEBUG), no Mono or Gecko to install and no menu entries or file
# associations on the Unix desktop (WINEDLLOVERRIDES), unless the caller set
# those two.
wine_use() {
    WINEPREFIX=$1
    WINEDEBUG=${WINEDEBUG:--all}
    WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
    export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
}

# wine_prefix DIR: a fresh wine prefix made in DIR, used as wine_use says.
# Needs wine_find; returns 1 when wineboot made no prefix.
wine_prefix() {
    wine_use "$1"
    mkdir -p "$(dirname "$WINEPREFIX")"
    "$wine" wineboot --init >/dev/null 2>&1 || true
    "$wineserver" -w 2>/dev/null || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine made no prefix in $WINEPREFIX" >&2
        return 1
    fi
}
