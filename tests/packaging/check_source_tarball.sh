#!/usr/bin/env bash
# Checks that the source tarball builds and passes its tests on its own: unpacked
# into an empty folder, away from the project and its builds, with the linux preset.
#   check_source_tarball.sh TARBALL VERSION WORK_DIR
set -euo pipefail
tarball=$(realpath "$1")
version=$2
work=$(realpath -m "$3")
rm -rf "$work" && mkdir -p "$work"
tar -xzf "$tarball" -C "$work"
source_dir="$work/opalwing-$version"
[ -f "$source_dir/CMakeLists.txt" ] || { echo "FAILED: no opalwing-$version/CMakeLists.txt"; exit 1; }
# Through ccache, as scripts/test-all builds: the tarball's sources are the project's, so
# its compiles come from the cache that the project's own build filled.
(cd "$source_dir" && CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache \
  cmake --workflow --preset linux) ||
  { echo "FAILED: the source tarball does not build and pass its tests"; exit 1; }
echo "ok: the source tarball builds and passes its tests"
rm -rf "$work"
