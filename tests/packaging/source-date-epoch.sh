#!/bin/sh
# Where the packages' time comes from (packaging/source-date-epoch.cmake):
# SOURCE_DATE_EPOCH when set; a source tarball's packaging/source-date-epoch,
# even unpacked inside another clone; a clone's last commit; and neither is
# an error. In a clone, git archive must write the commit's time into the
# tarball's copy of that file.
#   source-date-epoch.sh SOURCE_DIR WORK_DIR
set -u
src=$1 work=$2
script=$src/packaging/source-date-epoch.cmake
status=0
rm -rf "$work" && mkdir -p "$work" || exit 1
unset SOURCE_DATE_EPOCH

# A tree of its own: the stamp file as git keeps it, or with a time in it.
tree() {
    mkdir -p "$work/$1/packaging" && printf '%s\n' "$2" > "$work/$1/packaging/source-date-epoch"
}
epoch() { cmake -DSOURCE_DIR="$1" -P "$script" 2>&1; }
expect() {
    [ "$2" = "$3" ] || { echo "FAIL: $1: '$2', expected '$3'" >&2; status=1; }
}

tree tarball 1700000000
expect "a source tarball" "$(epoch "$work/tarball")" 1700000000
expect "SOURCE_DATE_EPOCH set" "$(export SOURCE_DATE_EPOCH=1234; epoch "$work/tarball")" 1234
# An error that names SOURCE_DATE_EPOCH, the way out.
refused() {
    out=$(epoch "$2") && { echo "FAIL: $1: '$out' taken" >&2; return 1; }
    case $out in *SOURCE_DATE_EPOCH*) ;; *) echo "FAIL: $1: $out" >&2; return 1 ;; esac
}
tree bare '$Format:%ct$'
refused "neither a clone nor a tarball" "$work/bare" || status=1
(export SOURCE_DATE_EPOCH=yesterday; refused "SOURCE_DATE_EPOCH=yesterday" "$work/tarball") || status=1

if command -v git >/dev/null; then
    git init -q "$work/clone" &&
        tree clone '$Format:%ct$' &&
        cp "$src/.gitattributes" "$work/clone/" &&
        git -C "$work/clone" add . &&
        GIT_COMMITTER_DATE=@1600000000 git -C "$work/clone" -c user.name=Vaskerel \
            -c user.email=vaskerel@example.org commit -q -m first || exit 1
    expect "a clone" "$(epoch "$work/clone")" 1600000000
    expect "git archive's copy" \
        "$(git -C "$work/clone" archive HEAD packaging/source-date-epoch | tar -xOf -)" 1600000000
    # A tarball unpacked inside another project's clone keeps its own time.
    tree clone/inner 1700000000
    expect "a tarball inside a clone" "$(epoch "$work/clone/inner")" 1700000000
    tree clone/inner-bare '$Format:%ct$'
    refused "a folder inside a clone, not its top" "$work/clone/inner-bare" || status=1
fi
[ $status = 0 ] && rm -rf "$work"
exit $status
