#!/usr/bin/env bash
# ZfClangPch.sh SOURCE_DIR PRELUDE [LAUNCHER] COMPILER ARGS... — the compiler launcher of zf_test_pch under clang
# (cmake/ZfTargets.cmake). It turns the compile of the target's empty source into the making of the test programs'
# precompiled header from PRELUDE, written where the object would be, with the compiler's flags unchanged.
# Clang writes into the header every path it read and the folder it ran in; named through /proc/self/cwd (the
# build folder, where every compile runs), they are the same in every clone, and so is the header, so the test
# objects made with it are found in the shared cache by every clone.
set -euo pipefail
source_dir=$1
prelude=$2
shift 2
build_dir=$PWD
relative_source=$(realpath --relative-to="$build_dir" "$source_dir")
relative_prelude=$(realpath --relative-to="$build_dir" "$prelude")

args=()
while [ $# -gt 0 ]; do
  case $1 in
    -c)
      # The empty source: the prelude, read as a header, instead.
      args+=(-x c++-header -c "/proc/self/cwd/$relative_prelude")
      shift 2
      continue
      ;;
    "-I$source_dir")
      args+=("-I/proc/self/cwd/$relative_source")
      ;;
    -o)
      case $2 in
        /*) args+=(-o "$2") ;;
        *) args+=(-o "/proc/self/cwd/$2") ;;
      esac
      shift 2
      continue
      ;;
    *)
      args+=("$1")
      ;;
  esac
  shift
done
# Without file times (the same header from any checkout) and with the folder named as the paths are.
exec "${args[@]}" -Xclang -fno-pch-timestamp -working-directory /proc/self/cwd
