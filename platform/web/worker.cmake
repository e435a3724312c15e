# Writes the page's worker, PAGE/sw.js, from its source TEMPLATE: the list
# of the page's FILES, and a version made from their contents that names
# the worker's cache, so that a build that changes any of them has a new
# worker, which replaces the old build's files. The source's comment lines
# stay out of the page.
#
#   cmake -DPAGE=dir -DFILES=index.html;... -DTEMPLATE=sw.js -P worker.cmake

set(sums "")
set(list "'./'")
foreach(file IN LISTS FILES)
    file(SHA256 "${PAGE}/${file}" sum)
    string(APPEND sums "${file} ${sum}\n")
    string(APPEND list ",'${file}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 VERSION)
set(FILE_LIST "${list}")

file(READ "${TEMPLATE}" text)
string(REGEX REPLACE "\n *//[^\n]*" "" text "\n${text}")
string(SUBSTRING "${text}" 1 -1 text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE "${PAGE}/sw.js" "${text}")
