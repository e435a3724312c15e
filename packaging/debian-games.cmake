# Run by cpack on the Debian package's staging tree before it is packed:
# the program moves from bin to games, where Debian keeps the binaries of
# the games section. Exec=vaskerel in the desktop entry still finds it, as
# Debian's PATH holds /usr/games.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(EXISTS "${root}/bin/vaskerel")
    file(MAKE_DIRECTORY "${root}/games")
    file(RENAME "${root}/bin/vaskerel" "${root}/games/vaskerel")
    file(GLOB left "${root}/bin/*")
    if(NOT left)
        file(REMOVE_RECURSE "${root}/bin")
    endif()
endif()
