#!/bin/sh
# Neither the Linux program nor the packages depend on where or when they
# are built. The sources are copied to another folder as a source tarball
# would unpack them (no .git; the last commit's time in
# packaging/source-date-epoch, as git archive writes it) and built there,
# in a build folder of another name, with another umask and time zone: the
# program and Vaskerel.exe must be this build's, byte for byte. Then the
# packaging step runs there, later than this build's, and must give the
# packages that this build's SHA256SUMS lists. The page is not built again
# (that takes longer than all the rest): the copy packs this build's page.
#   reproducible.sh SOURCE_DIR BUILD_DIR WORK_DIR PACKAGES_DIR [CMAKE_ARG...]
# PACKAGES_DIR holds this build's packaging step's output; the CMAKE_ARGs
# configure the copy as this build was (build type, compilers, flags).
set -u
src=$1 build=$2 work=$3 first=$4
shift 4
copy=$work/another/place/vsk
out=$work/another/out
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$copy" || exit 1

# The files of the working tree, changes included: in a clone, what git
# tracks or would track; otherwise everything but the build folder.
if git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -C "$copy" -xf - ||
        fail "copying the sources"
    stamp=$copy/packaging/source-date-epoch
    grep -qx '[0-9][0-9]*' "$stamp" || git -C "$src" log -1 --format=%ct > "$stamp"
else
    rel=$(realpath --relative-to="$src" "$build")
    tar -C "$src" --exclude="./$rel" -cf - . | tar -C "$copy" -xf - || fail "copying the sources"
fi

# Another builder's umask and time zone.
umask 077
export TZ=Asia/Kathmandu
cmake -S "$copy" -B "$out/build" -DVASKEREL_WEB=OFF "$@" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "configuring the copy"; }
cmake --build "$out/build" -j 2 --target vaskerel vaskerel_install_data vaskerel_zip_files \
    >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "building the copy"; }

status=0
for file in ui/vaskerel win32/Vaskerel.exe; do
    cmp -s "$build/$file" "$out/build/$file" && continue
    echo "FAIL: $file built in $copy differs from $build/$file" >&2
    for f in "$build/$file" "$out/build/$file"; do
        echo "  $f: $(readelf -n "$f" 2>/dev/null | sed -n 's/.*Build ID: //p')," \
             "$(grep -o -a -F -e "$src" -e "$copy" -e "$build" -e "$out" "$f" | wc -l) mentions of its folders" >&2
    done
    status=1
done
[ $status = 0 ] || exit 1

# Later: a zip keeps times to 2 seconds.
while [ $(($(date +%s) - $(stat -c %Y "$first/SHA256SUMS"))) -lt 3 ]; do sleep 1; done
cmake -DOUT="$out/packages" -DPAGE_DIR="$build/web" -P "$out/build/packaging/package.cmake" \
    >"$work/package.log" 2>&1 ||
    { cat "$work/package.log"; fail "the copy's packaging step"; }
# What a user does to check a build against published packages.
(cd "$out/packages" && sha256sum --quiet -c "$first/SHA256SUMS") ||
    fail "the packages made from $copy differ from those of $build"
cat "$first/SHA256SUMS"
rm -rf "$work"
exit 0
