# Writes one embedded resource as a C++ source: cmake -DINPUT=<file> -DOUTPUT=<source> -DTYPE=<type>
# -DNAME=<name> -P EmbedResource.cmake. Run by orb_embed_resources at build time.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
if(size EQUAL 0)
    set(bytes "0")
else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Lines of 32 bytes keep the generated file readable for a compiler error.
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"Platform/Resources/EmbeddedResources.h\"

namespace
{

const uint8_t kBytes[] = {
${bytes}
};

const Platform::EmbeddedResource kResource{\"${TYPE}\", \"${NAME}\", kBytes, ${size}};

// Registered before main, so the resource is known from the start.
[[maybe_unused]] const bool kRegistered = (Platform::RegisterResources(&kResource, 1), true);

} // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
