#!/bin/sh
# The page's files within their budget: 100 KiB in all, 40 KiB gzipped.
# Usage: page-size.sh PAGE_DIR FILE... (the page's files, packaging/zip-files.cmake)
set -eu
cd "$1"
shift
total=0
zipped=0
for f in "$@"; do
    total=$((total + $(wc -c < "$f")))
    zipped=$((zipped + $(gzip -9c "$f" | wc -c)))
done
echo "page: $total bytes, $zipped gzipped"
[ "$total" -le 102400 ] || { echo "over 100 KiB"; exit 1; }
[ "$zipped" -le 40960 ] || { echo "over 40 KiB gzipped"; exit 1; }
