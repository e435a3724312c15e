# Makes the PNG icons (the hicolor ones, and the page's that its manifest
# names) from the icon's text picture, the same pixels that go into the
# Windows icon: '.' black, '#' white, 32 lines of 32.
# Sizes other than 32 are sampled, not filtered, so the pixels stay sharp.
#
#   cmake -DPICTURE=icon.txt -DOUTPUT_DIR=dir -DCONVERT=convert
#         -DSIZES=32;48;... -P icons.cmake
# writes dir/<size>/vaskerel.png for each size.

file(STRINGS "${PICTURE}" lines)
list(LENGTH lines count)
if(NOT count EQUAL 32)
    message(FATAL_ERROR "${PICTURE}: ${count} lines, 32 expected")
endif()

# A plain PBM, where 1 is black.
set(pbm "P1\n32 32\n")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[.#]+$")
        message(FATAL_ERROR "${PICTURE}: only '.' and '#' are pixels: ${line}")
    endif()
    string(LENGTH "${line}" width)
    if(NOT width EQUAL 32)
        message(FATAL_ERROR "${PICTURE}: a line of ${width} pixels, 32 expected")
    endif()
    string(REPLACE "." "1 " line "${line}")
    string(REPLACE "#" "0 " line "${line}")
    string(APPEND pbm "${line}\n")
endforeach()
file(WRITE "${OUTPUT_DIR}/icon.pbm" "${pbm}")

foreach(size IN LISTS SIZES)
    file(MAKE_DIRECTORY "${OUTPUT_DIR}/${size}")
    # No date chunks, so the same picture always gives the same file.
    execute_process(
        COMMAND "${CONVERT}" "${OUTPUT_DIR}/icon.pbm" -sample ${size}x${size}
                -strip -define png:exclude-chunks=date,time
                "png:${OUTPUT_DIR}/${size}/vaskerel.png"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${CONVERT} failed for size ${size}")
    endif()
endforeach()
