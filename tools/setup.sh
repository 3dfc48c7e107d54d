#!/usr/bin/env bash
# Installs the Debian packages in packages.txt that are missing. Sourced by run.sh and test.sh.
# Without apt, it names what is missing and stops.

missing=()
while read -r package; do
  [[ -z "$package" || "$package" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done < "$(dirname "${BASH_SOURCE[0]}")/../packages.txt"

if ((${#missing[@]})); then
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "These packages are needed and this machine has no apt-get to install them: ${missing[*]}" >&2
    exit 1
  fi
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
