# The compiled resources (.res) that the host build made, turned into a COFF
# object that the cross build links into a program: its path in out.
function(vaskerel_res_object res out name)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}.o)
    add_custom_command(OUTPUT ${object}
        COMMAND ${CMAKE_RC_COMPILER} -J res -O coff -i ${res} -o ${object}
        DEPENDS ${res}
        VERBATIM)
    set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    set(${out} ${object} PARENT_SCOPE)
endfunction()
