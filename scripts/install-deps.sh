#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running ("run")
# or for building and testing ("test"), or those and the latency probes' ("measure").
# Does nothing when everything is there.
set -euo pipefail

# Debian's own libraries, SDL2 among them (libpng for the icons' files); file is what CPack
# asks of a package's binaries.
run_pkgs=(build-essential cmake pkg-config file libsdl2-dev libx11-dev libxcb1-dev libxss-dev
  libfreetype-dev libfontconfig-dev libpng-dev
  fonts-dejavu-core fonts-ipafont-gothic)
test_pkgs=(googletest libgtest-dev libgmock-dev libbenchmark-dev libpng-dev clang libclang-rt-14-dev clang-format
  xvfb xdotool openbox python3 desktop-file-utils appstream groff-base)

want=("${run_pkgs[@]}")
case "${1:-run}" in
  test) want+=("${test_pkgs[@]}") ;;
  measure) want+=("${test_pkgs[@]}" libxtst-dev) ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
