# The time that every entry of every package carries: SOURCE_DATE_EPOCH when
# it is set; otherwise the time of the last commit, read from the file
# packaging/source-date-epoch in a source tarball (git archive writes the
# commit's time into it, .gitattributes), or from git in a clone.
#
#   include(source-date-epoch.cmake)
#   vaskerel_source_date_epoch(<source folder> <variable>)
# or, to print it:
#   cmake -DSOURCE_DIR=<source folder> -P source-date-epoch.cmake

function(vaskerel_source_date_epoch source out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(epoch "$ENV{SOURCE_DATE_EPOCH}")
        set(from "SOURCE_DATE_EPOCH")
    else()
        file(READ "${source}/packaging/source-date-epoch" epoch)
        string(STRIP "${epoch}" epoch)
        set(from "${source}/packaging/source-date-epoch")
        if(NOT epoch MATCHES "^[0-9]+$")
            # Not a tarball: the clone's last commit, and only if the source
            # folder is the clone's top, not a tarball unpacked in another
            # project's clone.
            find_program(VASKEREL_GIT git)
            set(top "")
            set(why "git is not installed")
            if(VASKEREL_GIT)
                execute_process(COMMAND "${VASKEREL_GIT}" -C "${source}" rev-parse --show-toplevel
                    OUTPUT_VARIABLE top ERROR_VARIABLE why
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
            endif()
            file(REAL_PATH "${source}" source_real)
            if(top)
                file(REAL_PATH "${top}" top)
                set(why "it lies inside the clone ${top}")
            endif()
            if(top STREQUAL source_real)
                execute_process(COMMAND "${VASKEREL_GIT}" -C "${source}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
                set(from "git log -1 --format=%ct")
            else()
                message(FATAL_ERROR "${source} is neither the top of a git clone (${why}) nor a source "
                    "tarball made by git archive: set SOURCE_DATE_EPOCH to the time, in seconds "
                    "since 1970, that the packages' files should carry")
            endif()
        endif()
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${from} gives '${epoch}', not seconds since 1970")
    endif()
    set(${out} ${epoch} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    vaskerel_source_date_epoch("${SOURCE_DIR}" epoch)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${epoch}")
endif()
