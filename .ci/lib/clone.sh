# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Sourced by the scripts that show a package is the same from any clone
# (.ci/package, .ci/windows).
#
# clone_elsewhere ROOT CLONE: a second clone of ROOT's commit in CLONE (which
# must not exist), as a packager's or a distribution's rebuild starts from its
# own clone in its own folder at its own time: the commit, with ROOT's
# uncommitted changes and untracked files carried over, so that it holds the
# sources ROOT's build read; then every file and folder of it a year and a day
# earlier than ROOT's emblem was last changed, a time neither tree held.
# Returns 1 when the clone's files still carry ROOT's times.
clone_elsewhere() {
    local root=$1 clone=$2 emblem=ui/icons/hopsumw.xpm new_time
    git clone --quiet --no-checkout "$root" "$clone"
    git -C "$clone" checkout --quiet --detach "$(git -C "$root" rev-parse HEAD)"
    git -C "$root" diff --binary HEAD | git -C "$clone" apply --allow-empty
    git -C "$root" ls-files -z --others --exclude-standard |
        tar -C "$root" --null -T - -cf - | tar -C "$clone" -xf -
    new_time=$(( $(stat -c %Y "$root/$emblem") - 366 * 86400 ))
    find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d "@$new_time" {} +
    [ "$(stat -c %Y "$clone/$emblem")" != "$(stat -c %Y "$root/$emblem")" ] || return 1
    echo "second clone in $clone, files at $(date -u -d "@$new_time" +%FT%TZ)"
}
