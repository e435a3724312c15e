# Writes a C++ source that holds a file's bytes as ProgramResources.
#   cmake -DINPUT=<file> -DOUTPUT=<source> -P embed.cmake
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from the compiled resources; do not edit.\n"
"#include \"resfile.h\"\n\n"
"alignas(4) const uint8_t ProgramResources[] = {\n${bytes}\n};\n"
"const size_t ProgramResourcesSize = ${size};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
