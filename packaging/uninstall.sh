#!/bin/sh
# Undoes a cmake --install: removes the files its manifest lists, then the
# folders they leave empty, but not the install prefix or the folders every
# prefix has (bin, share, share/man and the rest of /usr/local's), nor a
# folder that still holds anything.
#   uninstall.sh MANIFEST        (build/install_manifest.txt)
set -u
[ $# -eq 1 ] || { echo "usage: uninstall.sh MANIFEST" >&2; exit 2; }
manifest=$1
[ -f "$manifest" ] || { echo "uninstall: no $manifest" >&2; exit 1; }

# The prefix is the deepest folder that holds every installed file.
prefix=
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    dir=${file%/*}
    [ -n "$prefix" ] || prefix=$dir
    while [ "$dir" != "$prefix" ] && [ "${dir#"$prefix"/}" = "$dir" ]; do
        prefix=${prefix%/*}
    done
done <"$manifest"
[ -n "$prefix" ] || { echo "uninstall: $manifest lists nothing under one prefix" >&2; exit 1; }

status=0
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    rm -f -- "$file" || status=1
done <"$manifest"

# Deepest folders first; each one goes while it is empty, then its parent.
sed -n 's|/[^/]*$||p' "$manifest" | sort -ru | while IFS= read -r dir; do
    while [ "${dir#"$prefix"/}" != "$dir" ]; do
        case ${dir#"$prefix"/} in
        bin|etc|games|include|lib|man|sbin|share|share/man|src) break ;;
        esac
        rmdir -- "$dir" 2>/dev/null || break
        dir=${dir%/*}
    done
done
exit $status
