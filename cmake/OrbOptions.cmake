# Compiler settings shared by every target of the tree.

# Source paths in exception texts are relative to the source root.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
# A compiler cache that rewrites absolute paths under its base folder hands the compiler paths relative to
# the build folder (Ninja compiles from there): strip that prefix too.
file(RELATIVE_PATH ORB_SOURCE_FROM_BUILD ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" ORB_SOURCE_FROM_BUILD "${ORB_SOURCE_FROM_BUILD}")
if(NOT ORB_SOURCE_FROM_BUILD STREQUAL "")
    add_compile_options(-fmacro-prefix-map=${ORB_SOURCE_FROM_BUILD}/=)
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(ORB_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(ORB_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT ORB_SANITIZE STREQUAL "")
    message(FATAL_ERROR "ORB_SANITIZE must be empty, 'address' or 'thread'")
endif()

# orb_collect_sources(<var> <folder>...): every .cpp below the given folders (relative to the
# current source dir), so that adding a class never means editing a list.
function(orb_collect_sources var)
    set(result)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
        list(APPEND result ${found})
    endforeach()
    set(${var} ${result} PARENT_SCOPE)
endfunction()
