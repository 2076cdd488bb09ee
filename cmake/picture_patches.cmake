# A copy of the picture decoder, mended where a small file could make it allocate without limit.

# Replaces <old> by <new> in the variable named <variable>, and stops the configure if <old> is
# not there, since a mend that no longer applies would leave the decoder unmended without a word.
function(kestil_replace_once variable old new)
    string(FIND "${${variable}}" "${old}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "A mend of a library no longer applies: it seeks \"${old}\".")
    endif()
    string(REPLACE "${old}" "${new}" text "${${variable}}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${stb_source}/stb_image.h" code)
# A PNG's image data is inflated into a buffer that doubles without limit, so a file of a few
# megabytes with a header of 1 x 1 pixels can inflate to gigabytes. The buffer is made just as
# large as the header's rows need (see png_rows_size in stb_image.c) and may not grow: more data
# than the rows hold is refused as a damaged file.
kestil_replace_once(code
    "raw_len = bpl * s->img_y * s->img_n /* pixels */ + s->img_y /* filter mode per row */;"
    "raw_len = png_rows_size(s->img_x, s->img_y, s->img_n, z->depth, interlace);")
# Only the PNG reader calls this one.
kestil_replace_once(code
    "stbi__do_zlib(&a, p, initial_size, 1, parse_header)"
    "stbi__do_zlib(&a, p, initial_size, 0, parse_header)")
kestil_write_patched(patched_stb_image.h "${code}")

target_include_directories(stb PRIVATE "${PROJECT_BINARY_DIR}/patched")
