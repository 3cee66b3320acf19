#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, install and test, and only those
# that are missing. Runs as root (or through sudo when it is available).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libx11-dev libsndfile1-dev
  xvfb xauth
  zenity  # message boxes and file dialogs of the plug-in
  fonts-dejavu-core fonts-dejavu-extra
  amsynth  # a VST 2 plug-in nobody here wrote, for the host loader's tests
  ardour   # a real host, for the test that plays the module in a session
  mingw-w64 nsis wine wine32 wine64  # the Windows kinds: cross compilers, installer, Wine
  # A real Windows host, for the test that plays the 32-bit DLL in a project: LMMS with its Wine
  # plug-in server. Only the i386 build has VST support (it replaces an amd64 lmms).
  lmms:i386 lmms-vst-server:i386
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
# wine32 runs the 32-bit Windows kind and, like LMMS, comes from the i386 architecture.
if [[ " ${missing[*]} " == *" wine32 "* || " ${missing[*]} " == *":i386 "* ]] &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
