# The flags for everything that is compiled, and the compiler cache.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# With relative paths and without the working folder in its key, ccache serves every checkout.
find_program(CCACHE ccache)
if(CCACHE)
    set(launcher env "CCACHE_DIR=${KESTIL_CACHE}/ccache" "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_MAXSIZE=10G ${CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# An object from the cache must not name the checkout that first compiled it. Debug information and
# __FILE__ hold paths from the top of the checkout instead.
foreach(folder IN ITEMS "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${folder}=.>")
endforeach()

if(KESTIL_SANITIZERS)
    add_compile_options(-fsanitize=${KESTIL_SANITIZERS} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${KESTIL_SANITIZERS})
endif()

if(WIN32)
    add_link_options(-static -Wl,--gc-sections -s)
endif()

# For our own code only.
add_library(kestil_options INTERFACE)
target_compile_options(kestil_options INTERFACE
    -Wall -Wextra -Wshadow -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these falsely inside optimised std::string and std::optional code.
    target_compile_options(kestil_options INTERFACE -Wno-restrict -Wno-maybe-uninitialized)
else()
    # Clang blames callers of std::stable_sort for a deprecated call inside libstdc++ 12.
    target_compile_options(kestil_options INTERFACE -Wno-deprecated-declarations)
endif()
if(WIN32)
    target_compile_definitions(kestil_options INTERFACE UNICODE _UNICODE _WIN32_WINNT=0x0A00)
endif()
