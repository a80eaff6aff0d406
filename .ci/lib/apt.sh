# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

# Sourced by the sysroot scripts: apt-get with a state of its own.
#
# apt_private STATE STATUS [OPTION...] sets the array apt_private to the
# options that make apt-get read its sources from STATE/sources.list.d alone
# (none of the machine's), keep its package lists and downloads under STATE,
# take STATUS as dpkg's status file (so nothing of the host's counts as
# installed), build no binary cache, take no lock and, when it fetches,
# fetch as the calling user. Each further OPTION is one more
# Name=value setting. Nothing needs root, and the host's own apt state is
# never read or written.
apt_private() {
    local state=$1 status=$2 option
    shift 2
    apt_private=(
        -o "Dir::Etc::sourcelist=/dev/null"
        -o "Dir::Etc::sourceparts=$state/sources.list.d"
        -o "Dir::State=$state"
        -o "Dir::State::lists=$state/lists"
        -o "Dir::State::status=$status"
        -o "Dir::Cache=$state"
        -o "Dir::Cache::pkgcache="
        -o "Dir::Cache::srcpkgcache="
        -o "Debug::NoLocking=1"
        -o "APT::Sandbox::User=$(id -un)"
    )
    for option in "$@"; do
        apt_private+=(-o "$option")
    done
}
