#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command, as root, in a clone of this repository's last commit inside a fresh minimal
# Debian chroot, as on a new machine of that release:
#   scripts/in-debian-chroot.sh trixie make test
#   scripts/in-debian-chroot.sh bookworm make package
#   scripts/in-debian-chroot.sh --aptopt='Acquire::Check-Valid-Until "false"' sid make test
# The chroot is Debian's minbase with git and make, made with mmdebstrap from Debian's mirror;
# everything else the command needs it installs itself, as the README's commands do. Only what
# is committed is tested: the clone is of HEAD. The chroot is thrown away afterwards.
#
# Cache (LOAN_CHROOT_CACHE, by default ${XDG_CACHE_HOME:-~/.cache}/loan-chroots): the bare
# chroot as a tarball, made again when it is older than LOAN_CHROOT_MAX_AGE_DAYS (7). The
# packages the command installs are not cached, so that every run installs them as a new
# machine does.
# Suites: the release itself and, for every release but unstable (sid), which has neither, its
# -updates and -security suites.
# --aptopt=OPTION (again for more): an apt option for making the chroot and for every apt-get in
# it, kept in its /etc/apt/apt.conf.d; 'Acquire::Check-Valid-Until "false"' takes a mirror whose
# Release files have expired by this machine's clock, as testing's and unstable's on a mirror
# that lags behind.
# Other settings: LOAN_CHROOT_MIRROR and LOAN_CHROOT_SECURITY_MIRROR (Debian's by default),
# LOAN_CHROOT_WORKDIR (where the chroot is unpacked, ${TMPDIR:-/var/tmp} by default).
# The locale (LANG, LC_*), TZ, TERM and CI are passed in; nothing else of the environment is.
#
# Mounts: /sys and /dev from the host, a /proc, /dev/pts and /dev/shm of its own, all in a mount
# namespace of their own with the command in a PID namespace of its own, so that when the command
# ends, or this script is stopped, every process it left is ended and every mount is gone. A
# script killed outright (SIGKILL) leaves only the unpacked chroot behind, in loan-RELEASE.*.
set -euo pipefail
# The whole script is read before it runs, so that a checkout during a long run changes nothing.
{
if [[ ${1-} == --inside ]]; then
  # Second stage, already in the new mount and PID namespaces: mount, then run the command.
  root=$2
  shift 2
  # shellcheck disable=SC2317  # called by the trap
  unmount() { umount -R "$root/proc" "$root/sys" "$root/dev" 2>/dev/null || true; }
  trap unmount EXIT
  mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --make-rslave "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
  mount -t tmpfs -o nosuid,nodev,mode=1777 tmpfs "$root/dev/shm"
  env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  while IFS= read -r var; do
    case $var in LANG=* | LANGUAGE=* | LC_*=* | TZ=* | TERM=* | CI=*) env+=("$var") ;; esac
  done < <(env)
  # This shell stays the namespace's first process, which reaps the orphans that tests leave.
  status=0
  chroot "$root" /usr/bin/env -i "${env[@]}" /bin/sh -c 'cd /root/loan && exec "$@"' sh "$@" || status=$?
  exit "$status"
fi

usage() {
  echo "usage: $0 [--aptopt=OPTION]... RELEASE COMMAND [ARGUMENT...]" >&2
  echo "  RELEASE: bookworm, trixie, forky, sid, ...; OPTION: an apt option for the chroot, such as" >&2
  echo "  --aptopt='Acquire::Check-Valid-Until \"false\"' where the mirror's Release files have expired" >&2
  exit 2
}
aptopts=()
while [[ ${1-} == --aptopt=* ]]; do
  aptopts+=("$1")
  shift
done
(($# >= 2)) || usage
release=$1
shift
[[ $release =~ ^[a-z]+$ ]] || usage
(($(id -u) == 0)) || { echo "in-debian-chroot.sh: needs root (chroot and mounts)" >&2; exit 1; }
for tool in mmdebstrap unshare setpriv git; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "in-debian-chroot.sh: $tool is missing (apt-get install mmdebstrap util-linux git)" >&2
    exit 1
  }
done

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
mirror=${LOAN_CHROOT_MIRROR:-http://deb.debian.org/debian}
security=${LOAN_CHROOT_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
cache=${LOAN_CHROOT_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/loan-chroots}
max_age=${LOAN_CHROOT_MAX_AGE_DAYS:-7}
arch=$(dpkg --print-architecture)

# shellcheck disable=SC2054  # --include takes a comma-separated list
bootstrap=(mmdebstrap --quiet --variant=minbase --include=git,make --architectures="$arch" "${aptopts[@]}" "$release")
sources=("deb $mirror $release main")
case $release in
  sid | unstable) ;;
  *) sources+=("deb $mirror $release-updates main" "deb $security $release-security main") ;;
esac
# The tarball's name changes with the way it is made, so a change here makes a new one.
key=$(printf '%s\n' "${bootstrap[@]}" "${sources[@]}" | sha256sum | cut -c1-12)
tarball=$cache/$release-$arch-$key.tar
mkdir -p "$cache"

(
  flock 9
  if [[ ! -s $tarball ]] || [[ -n $(find "$tarball" -mtime "+$((max_age - 1))") ]]; then
    echo "in-debian-chroot.sh: making a bare $release chroot from $mirror"
    rm -f "$cache/$release-$arch-"*.tar
    "${bootstrap[@]}" "$cache/new-$release.tar" "${sources[@]}"
    mv "$cache/new-$release.tar" "$tarball"
  fi
) 9>"$cache/$release.lock"

workdir=${LOAN_CHROOT_WORKDIR:-${TMPDIR:-/var/tmp}}
mkdir -p "$workdir"
work=$(mktemp -d "$workdir/loan-$release.XXXXXX")
inner=
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  if [[ -n $inner ]]; then
    # unshare holds off TERM while its child runs; KILL takes the whole namespace with it.
    kill -KILL "$inner" 2>/dev/null || true
    wait "$inner" 2>/dev/null || true
  fi
  # The mounts live in the command's own namespace; should one be visible here after all,
  # nothing under it is deleted.
  if findmnt -rno TARGET | grep -q "^$work/"; then
    echo "in-debian-chroot.sh: mounts left under $work; not deleting it" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

root=$work/root
mkdir "$root"
tar -xf "$tarball" -C "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet --no-hardlinks "$repo" "$root/root/loan"
git -C "$root/root/loan" checkout --quiet --detach "$commit"
echo "in-debian-chroot.sh: $release, commit $(git -C "$repo" log -1 --format='%h %s' "$commit"): $*"

# In the background, so that a signal to this script is handled at once; with this script's
# standard input, which a background command would not get otherwise. Should this script be
# killed outright, its death signal ends unshare, and unshare's ends the namespace.
status=0
setpriv --pdeathsig KILL unshare --mount --propagation private --pid --fork --kill-child -- bash "$0" --inside "$root" "$@" <&0 &
inner=$!
wait "$inner" || status=$?
inner=
echo "in-debian-chroot.sh: '$*' in $release exited with $status"
exit "$status"
}
