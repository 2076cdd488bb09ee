# A target for each library. Naming the few files we need is quicker than running each library's
# own build system, and leaves out what Kestil never calls.

include(cmake/sdl.cmake)

# kestil_library(<name> <folder> SOURCES <globs> INCLUDES <folders> [DEFINES <seen by users too>]
#                [OWN_DEFINES <for the library alone>]), with paths relative to <folder>.
function(kestil_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;INCLUDES;DEFINES;OWN_DEFINES")
    list(TRANSFORM arg_SOURCES PREPEND "${folder}/")
    list(TRANSFORM arg_INCLUDES PREPEND "${folder}/")
    file(GLOB sources ${arg_SOURCES})
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${sources})
    set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY libraries)
    target_include_directories(${name} SYSTEM PUBLIC ${arg_INCLUDES})
    target_compile_definitions(${name} PUBLIC ${arg_DEFINES} PRIVATE ${arg_OWN_DEFINES})
    target_compile_options(${name} PRIVATE -w)
    if(KESTIL_SANITIZERS)
        # Their memory errors are ours to find; their arithmetic habits are not.
        target_compile_options(${name} PRIVATE -O1 -fno-sanitize=undefined)
    else()
        target_compile_options(${name} PRIVATE -g0)
    endif()
endfunction()

set(glue "${PROJECT_SOURCE_DIR}/cmake/libraries")

kestil_library(fmt "${fmt_source}" SOURCES src/format.cc INCLUDES include)

add_library(json INTERFACE)
target_include_directories(json SYSTEM INTERFACE "${json_source}/include")

kestil_library(utf8proc "${utf8proc_source}" SOURCES utf8proc.c INCLUDES . DEFINES UTF8PROC_STATIC)

kestil_library(pugixml "${pugixml_source}" SOURCES src/pugixml.cpp INCLUDES src
    DEFINES PUGIXML_NO_XPATH)

kestil_library(stb "${stb_source}" INCLUDES .
    DEFINES STBI_NO_STDIO STBI_WRITE_NO_STDIO)
target_sources(stb PRIVATE
    "${glue}/stb_image.c" "${glue}/stb_image_write.c")

kestil_library(webp "${webp_source}" INCLUDES src
    SOURCES src/dec/*.c src/demux/*.c src/utils/*.c src/dsp/*.c)
get_target_property(webp_files webp SOURCES)
list(FILTER webp_files EXCLUDE REGEX
    "/([a-z_]*(enc|cost|ssim|mips|msa|neon)[a-z0-9_]*|bit_writer_utils|quant_levels_utils)\\.c$")
set_target_properties(webp PROPERTIES SOURCES "${webp_files}")
target_include_directories(webp PRIVATE "${webp_source}")

kestil_library(zlib "${zlib_source}" INCLUDES .
    SOURCES adler32.c compress.c crc32.c deflate.c inffast.c inflate.c inftrees.c trees.c uncompr.c
        zutil.c)

kestil_library(minizip "${zlib_source}/contrib" INCLUDES . minizip
    SOURCES minizip/ioapi.c minizip/unzip.c minizip/zip.c)
target_link_libraries(minizip PUBLIC zlib)

kestil_library(libdeflate "${libdeflate_source}" SOURCES lib/*.c lib/x86/*.c INCLUDES .)

kestil_library(miniaudio "${miniaudio_source}" INCLUDES .
    DEFINES MA_NO_ENCODING MA_NO_GENERATION MA_ENABLE_ONLY_SPECIFIC_BACKENDS MA_ENABLE_WASAPI
        MA_ENABLE_WINMM MA_ENABLE_PULSEAUDIO MA_ENABLE_ALSA MA_ENABLE_NULL)
target_sources(miniaudio PRIVATE "${glue}/miniaudio.c")
include("${CMAKE_CURRENT_LIST_DIR}/sound_patches.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/picture_patches.cmake")
target_link_libraries(miniaudio PRIVATE ${CMAKE_DL_LIBS})

kestil_library(imgui "${imgui_source}" INCLUDES .
    SOURCES imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp
    DEFINES IMGUI_DISABLE_OBSOLETE_FUNCTIONS IMGUI_DISABLE_DEMO_WINDOWS IMGUI_DISABLE_DEBUG_TOOLS
        IMGUI_USE_WCHAR32)

kestil_library(freetype "${freetype_source}" INCLUDES include
    SOURCES src/base/ftbase.c src/base/ftbbox.c src/base/ftbitmap.c src/base/ftdebug.c
        src/base/ftglyph.c src/base/ftinit.c src/base/ftmm.c src/base/ftsynth.c src/base/ftsystem.c
        src/autofit/autofit.c src/cff/cff.c src/psaux/psaux.c src/pshinter/pshinter.c
        src/psnames/psnames.c src/sfnt/sfnt.c src/smooth/smooth.c src/truetype/truetype.c
    OWN_DEFINES FT2_BUILD_LIBRARY "FT_CONFIG_MODULES_H=<freetype_modules.h>"
        "FT_CONFIG_OPTIONS_H=<freetype_options.h>")
target_include_directories(freetype PRIVATE "${glue}")

kestil_library(googletest "${googletest_source}" INCLUDES googletest/include googlemock/include
    SOURCES googletest/src/gtest-all.cc googlemock/src/gmock-all.cc googlemock/src/gmock_main.cc)
target_include_directories(googletest PRIVATE
    "${googletest_source}/googletest" "${googletest_source}/googlemock")
