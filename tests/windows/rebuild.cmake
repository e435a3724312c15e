# Builds Vaskerel.exe twice more, in two clean directories of different
# names, and checks that both copies equal the reference byte for byte.
foreach(var SOURCE_DIR TOOLCHAIN RES WORK_DIR REFERENCE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} not given")
    endif()
endforeach()
if(NOT EXISTS "${REFERENCE}")
    message(FATAL_ERROR "no reference file ${REFERENCE}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
foreach(dir first second-build)
    set(build "${WORK_DIR}/${dir}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${build}"
                -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=MinSizeRel -DVASKEREL_RES=${RES}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configuring ${dir} failed:\n${out}")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build "${build}"
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "building ${dir} failed:\n${out}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${REFERENCE}" "${build}/Vaskerel.exe"
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${build}/Vaskerel.exe differs from ${REFERENCE}")
    endif()
endforeach()
file(SIZE "${REFERENCE}" size)
message(STATUS "Vaskerel.exe rebuilt twice, identical: ${size} bytes")
file(REMOVE_RECURSE "${WORK_DIR}")
