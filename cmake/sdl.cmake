# SDL is slow to configure and to build, so that happens once for each compiler and set of options,
# in the cache folder. The sanitizer builds share the plain Linux one.

set(sdl_options
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DCMAKE_INSTALL_LIBDIR=lib
    -DSDL_STATIC=ON -DSDL_SHARED=OFF)
# SDL_JOYSTICK and SDL_HIDAPI stay on: this version does not link without its virtual joystick.
set(sdl_unused TEST_LIBRARY TESTS EXAMPLES AUDIO GPU RENDER CAMERA HAPTIC SENSOR POWER VULKAN
    HIDAPI_JOYSTICK HIDAPI_LIBUSB OPENGLES OFFSCREEN)
if(WIN32)
    set(sdl_compiler ${CMAKE_C_COMPILER})
    set(sdl_toolchain --toolchain ${CMAKE_TOOLCHAIN_FILE})
    # With these, each new window asks DXGI about HDR monitors: 150 ms under Wine.
    list(APPEND sdl_options -DHAVE_DXGI1_6_H=OFF)
    list(APPEND sdl_unused DIRECTX)
else()
    set(sdl_compiler gcc)
    set(sdl_toolchain -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++)
    list(APPEND sdl_options -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
    list(APPEND sdl_unused WAYLAND KMSDRM DBUS IBUS LIBUDEV LIBURING
        X11_XCURSOR X11_XINPUT X11_XRANDR X11_XSCRNSAVER)
endif()
list(TRANSFORM sdl_unused REPLACE "(.+)" "-DSDL_\\1=OFF")
list(APPEND sdl_options ${sdl_unused})

# SDL asks uxtheme.dll for functions by number, and when one is missing, as under Wine, it prints
# that number as if it were a text and crashes.
set(sdl_patch_file src/loadso/windows/SDL_sysloadso.c)
set(sdl_patch_from [["Failed loading %s", name);]])
set(sdl_patch_to [["Failed loading %s", IS_INTRESOURCE(name) ? "a numbered function" : name);]])

function(kestil_copy_patched_sdl folder)
    file(COPY "${sdl_source}/" DESTINATION "${folder}")
    file(READ "${folder}/${sdl_patch_file}" text)
    string(REPLACE "${sdl_patch_from}" "${sdl_patch_to}" text "${text}")
    file(WRITE "${folder}/${sdl_patch_file}" "${text}")
endfunction()

function(kestil_build_sdl prefix)
    file(LOCK "${prefix}.lock" GUARD FUNCTION)
    if(EXISTS "${prefix}/complete")
        return()
    endif()
    message(NOTICE "Building SDL into ${prefix} (once; about a minute)")
    set(work "${prefix}.build")
    set(logged OUTPUT_FILE "${prefix}.log" ERROR_FILE "${prefix}.log" RESULT_VARIABLE failed)
    file(REMOVE_RECURSE "${work}" "${prefix}")
    kestil_copy_patched_sdl("${work}/source")
    execute_process(COMMAND ${CMAKE_COMMAND} -S "${work}/source" -B "${work}" -G Ninja
        ${sdl_toolchain} ${sdl_options} --install-prefix "${prefix}" ${logged})
    if(NOT failed)
        execute_process(COMMAND ${CMAKE_COMMAND} --build "${work}" --target install ${logged})
    endif()
    if(failed)
        message(FATAL_ERROR "SDL did not build: see ${prefix}.log")
    endif()
    file(REMOVE_RECURSE "${work}")
    file(TOUCH "${prefix}/complete")
endfunction()

execute_process(COMMAND ${sdl_compiler} --version OUTPUT_VARIABLE sdl_compiler_version)
string(SHA256 sdl_key "${sdl_source} ${sdl_compiler_version} ${sdl_options} ${sdl_patch_to}")
string(SUBSTRING ${sdl_key} 0 12 sdl_key)
set(sdl_prefix "${KESTIL_CACHE}/sdl/${CMAKE_SYSTEM_NAME}-${sdl_key}")
kestil_build_sdl("${sdl_prefix}")

set(SDL3_DIR "${sdl_prefix}/lib/cmake/SDL3")
find_package(SDL3 REQUIRED CONFIG)
set_target_properties(SDL3::Headers PROPERTIES SYSTEM ON)
