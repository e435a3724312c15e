# What each zip holds: a file's name in its folder is its name in the zip
# (under the zip's top folder, if it has one). A file added to the page or
# to the Windows zip is added here, and only here.

# The page (build/web, made by platform/web): the worker keeps the others
# for use offline, and the icons its manifest names are made at the sizes
# their names give.
set(VASKEREL_PAGE_FILES index.html vaskerel.js vaskerel.wasm vaskerel.ico vaskerel.webmanifest
    vaskerel-192.png vaskerel-512.png sw.js)
# The Windows zip's folder Vaskerel-<version>-win32, gathered in
# build/packaging/win32-zip.
set(VASKEREL_WINDOWS_FILES Vaskerel.exe README.txt LICENSE.txt)
