# Embedded resources: files compiled into an executable (or a test binary) and found at run time by
# type and name through Platform/Resources/EmbeddedResources.h.
#
# orb_embed_resources(<target> TYPE <type> FILES <file>... [NAMES <name>...])
#   Each file becomes one generated source holding its bytes, added to <target>. Its name is the
#   matching entry of NAMES, or else the file name upper-cased with '.' and ' ' turned into '_'
#   ("Skins.xml" is SKINS_XML), which is the name a "::" path resolves to. Add resources to the
#   executable itself: a static library would let the linker drop the unreferenced tables.
set(ORB_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)

function(orb_resource_name_of_file out file)
    get_filename_component(leaf ${file} NAME)
    string(TOUPPER "${leaf}" upper)
    string(REPLACE "." "_" upper "${upper}")
    string(REPLACE " " "_" upper "${upper}")
    set(${out} "${upper}" PARENT_SCOPE)
endfunction()

function(orb_embed_resources target)
    cmake_parse_arguments(ARG "" "TYPE" "FILES;NAMES" ${ARGN})
    if(NOT ARG_TYPE)
        message(FATAL_ERROR "orb_embed_resources(${target}): TYPE is required")
    endif()
    list(LENGTH ARG_FILES file_count)
    list(LENGTH ARG_NAMES name_count)
    if(name_count GREATER 0 AND NOT name_count EQUAL file_count)
        message(FATAL_ERROR "orb_embed_resources(${target}): NAMES must give one name per file")
    endif()
    set(index 0)
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(absolute ${file} ABSOLUTE)
        if(name_count GREATER 0)
            list(GET ARG_NAMES ${index} name)
        else()
            orb_resource_name_of_file(name ${absolute})
        endif()
        if(NOT name MATCHES "^[A-Za-z0-9_]+$" OR NOT ARG_TYPE MATCHES "^[A-Za-z0-9_]+$")
            message(FATAL_ERROR "orb_embed_resources(${target}): '${ARG_TYPE}' / '${name}' is not a plain name")
        endif()
        set(generated ${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}/${ARG_TYPE}_${name}.cpp)
        add_custom_command(OUTPUT ${generated}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${absolute} -DOUTPUT=${generated} -DTYPE=${ARG_TYPE}
                    -DNAME=${name} -P ${ORB_EMBED_SCRIPT}
            DEPENDS ${absolute} ${ORB_EMBED_SCRIPT}
            COMMENT "Embedding ${ARG_TYPE} ${name}"
            VERBATIM)
        target_sources(${target} PRIVATE ${generated})
        math(EXPR index "${index} + 1")
    endforeach()
    target_link_libraries(${target} PRIVATE platform_graphics)
endfunction()
