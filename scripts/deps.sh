#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, run and test.
# Only what is missing is fetched, so a prepared machine never touches the network.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libx11-dev libgl1-mesa-dev
  xvfb xauth xdotool xclip poppler-utils tidy
  fonts-dejavu-core desktop-file-utils appstream dpkg-dev file
  clang-format git ccache shared-mime-info
  libuchardet-dev libtidy-dev qt6-webengine-dev
  libhunspell-dev hunspell-en-us help2man man-db
  qt6-image-formats-plugins
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this command as root (or install them with apt-get) and try again." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
