#!/usr/bin/env bash
# The newest release in the software-centre description is the version the project builds.
# Usage: release_version.sh METAINFO VERSION
set -euo pipefail
metainfo=$1
version=$2
newest="$(grep -o '<release [^>]*version="[^"]*"' "$metainfo" | head -n 1 | sed 's/.*version="\([^"]*\)"/\1/')"
echo "newest release: '$newest', project version: $version"
[[ "$newest" == "$version" ]]
