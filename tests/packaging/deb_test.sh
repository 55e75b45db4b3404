#!/usr/bin/env bash
# The Debian package: built by CPack from the Linux build, installed with dpkg
# into a scratch root (its own dpkg database; the libraries it depends on are
# the machine's), then both installed programs answer --help and vora-request's
# manual page reads.
#   tests/packaging/deb_test.sh [LINUX_BUILD]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
"$root/tools/install-packages.sh" dpkg man-db gzip
scratch=$(mktemp -d /tmp/vora-deb.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "ÉCHEC : $*" >&2; exit 1; }

version=$(sed -n 's/^project(vora_location VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
(cd "$build" && cpack -G DEB >/dev/null)
package="$build/vora-location_${version}_amd64.deb"
[[ -f $package ]] || fail "paquet absent : $package"

mkdir -p "$scratch/root/var/lib/dpkg/info" "$scratch/root/var/lib/dpkg/updates"
touch "$scratch/root/var/lib/dpkg/status"
dpkg --root="$scratch/root" --force-depends --force-script-chrootless -i "$package" >/dev/null 2>"$scratch/dpkg.err" \
  || { cat "$scratch/dpkg.err" >&2; fail "dpkg -i"; }
dpkg --root="$scratch/root" -s vora-location | grep -qx "Status: install ok installed" || fail "paquet non installé"

bin="$scratch/root/usr/bin"
for program in vora-location vora-request; do
  [[ -x $bin/$program ]] || fail "$program absent de /usr/bin"
done
"$bin/vora-request" --help | grep -q "^Utilisation : vora-request --db CHEMIN" || fail "vora-request --help"
"$bin/vora-location" --help | grep -q "^Utilisation : vora-location" || fail "vora-location --help"
manual="$scratch/root/usr/share/man/man1/vora-request.1.gz"
[[ -f $manual ]] || fail "page de manuel absente"
MANWIDTH=80 man -l "$manual" 2>/dev/null | grep -q "vora-request - requêtes de VORA LOCATION" || fail "page de manuel illisible"
depends=$(dpkg-deb -f "$package" Depends)
[[ $depends == *libwebkit2gtk-4.1* && $depends == *libsqlite3* ]] || fail "dépendances incomplètes : $depends"
echo "Paquet $(basename "$package") installé dans une racine de test : vora-location et vora-request répondent à --help, page de manuel lisible"
