#!/usr/bin/env bash
# Removes what an install put in place: every file its manifest names (paths without
# DESTDIR), then each folder it leaves empty, up to PREFIX (which stays).
#
#   scripts/uninstall.sh MANIFEST PREFIX [DESTDIR]
set -euo pipefail
manifest=$1 prefix=${2%/} destdir=${3:-}
top=$destdir$prefix
while IFS= read -r file || [ -n "$file" ]; do  # the last line may lack its end
  [ -n "$file" ] || continue
  rm -fv "$destdir$file"
  dir=$(dirname "$destdir$file")
  while [ "$dir" != "$top" ] && [ "${dir#"$top"/}" != "$dir" ] && rmdir "$dir" 2>/dev/null; do
    dir=$(dirname "$dir")
  done
done <"$manifest"
