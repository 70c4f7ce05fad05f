#!/usr/bin/env bash
# Installs, with apt-get, exactly the Debian packages the build and the tests
# need that are missing; does nothing when all are there. Sourced by run.sh,
# test.sh and .ci/run. clang's sanitizer and libFuzzer run-times come in
# libclang-rt-dev, which clang only recommends: it is named here because
# recommendations are not installed.

TARVEX_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev libfreetype-dev fonts-dejavu-core
  libtomlplusplus-dev clang libclang-rt-dev
)

tarvex_install_deps() {
  local missing=() pkg
  for pkg in "${TARVEX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
