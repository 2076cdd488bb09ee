# The helpers that our own targets are made with.

# The .cpp files in and below the folders, less those in the other system's windows/ or linux/.
function(kestil_find_sources result)
    list(TRANSFORM ARGN REPLACE "(.+)" "${CMAKE_CURRENT_SOURCE_DIR}/\\1/*.cpp" OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" ${globs})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "/linux/")
    else()
        list(FILTER sources EXCLUDE REGEX "/windows/")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Makes kestil_<name> of src/<name>. Its include root holds a link to that folder and nothing else,
# so a layer finds only the headers of the layers it links.
function(kestil_layer name)
    set(include_root "${PROJECT_BINARY_DIR}/layers/${name}/src")
    file(MAKE_DIRECTORY "${include_root}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${name}" "${include_root}/${name}" SYMBOLIC)

    kestil_find_sources(sources src/${name})
    add_library(kestil_${name} STATIC ${sources})
    target_include_directories(kestil_${name} PUBLIC "${include_root}")
    target_compile_options(kestil_${name} PUBLIC "-ffile-prefix-map=${include_root}=./src")
    target_link_libraries(kestil_${name} PUBLIC kestil_options ${ARGN})
endfunction()

# kestil_embed(<target> <header> <name> <file> [<name> <file>...]) generates <header>, in which
# `std::string_view kestil::assets::<name>()` gives each file's bytes. A NUL follows them.
function(kestil_embed target header)
    set(folder "${PROJECT_BINARY_DIR}/generated/${target}")
    if(WIN32)
        set(section ".rdata,\\\"dr\\\"")
    else()
        set(section ".rodata")
    endif()

    set(declarations "")
    set(sources "")
    while(ARGN)
        list(POP_FRONT ARGN name file)
        cmake_path(ABSOLUTE_PATH file)
        string(APPEND declarations "std::string_view ${name}();\n")
        configure_file("${PROJECT_SOURCE_DIR}/cmake/embed.cpp.in" "${folder}/${name}.cpp" @ONLY)
        set_source_files_properties("${folder}/${name}.cpp" PROPERTIES OBJECT_DEPENDS "${file}")
        list(APPEND sources "${folder}/${name}.cpp")
    endwhile()
    configure_file("${PROJECT_SOURCE_DIR}/cmake/embed.h.in" "${folder}/${header}" @ONLY)

    add_library(${target}_assets STATIC ${sources})
    # ccache does not see what the assembler includes, and would serve stale bytes.
    set_target_properties(${target}_assets PROPERTIES CXX_COMPILER_LAUNCHER "")
    target_include_directories(${target}_assets INTERFACE "${folder}")
    target_link_libraries(${target} PUBLIC ${target}_assets)
endfunction()

# Compiles cmake/windows/<name>.rc, which names the listed files, for executables to link.
function(kestil_resources target name)
    if(NOT WIN32)
        add_library(${target} INTERFACE)
        return()
    endif()
    set(script "${PROJECT_SOURCE_DIR}/cmake/windows/${name}.rc")
    list(TRANSFORM ARGN PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE files)
    set_source_files_properties("${script}" PROPERTIES OBJECT_DEPENDS "${files}")
    add_library(${target} OBJECT EXCLUDE_FROM_ALL "${script}")
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()
