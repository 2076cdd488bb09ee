# Copies of the sound decoders, mended where fuzzing found that a damaged file harms them.

function(kestil_write_patched name text)
    set(copy "${PROJECT_BINARY_DIR}/patched/${name}")
    file(WRITE "${copy}.new" "${text}")
    file(COPY_FILE "${copy}.new" "${copy}" ONLY_IF_DIFFERENT)
endfunction()

file(READ "${stb_source}/stb_vorbis.c" code)
# It trusts the counts and lengths in a file's tags. We show no tags, so it passes over them.
string(REGEX REPLACE "//file vendor.*(skip\\(f, f->bytes_in_seg\\);)" "\\1" code "${code}")
# It loses its scratch tables, megabytes at a time, when it rejects a header: see miniaudio.c.
string(REPLACE "stb_vorbis_alloc alloc;" "stb_vorbis_alloc alloc; Scratch scratch;" code "${code}")
string(REPLACE "return malloc(sz);" "return hold_scratch(&f->scratch, malloc(sz));" code "${code}")
string(REPLACE " free(p);" " release_scratch(&f->scratch, p); free(p);" code "${code}")
string(REPLACE "vorbis_deinit(&p);" "vorbis_deinit(&p); free_scratch(&p.scratch);" code "${code}")
kestil_write_patched(stb_vorbis.c "${code}")

file(READ "${miniaudio_source}/miniaudio.h" code)
# An ADPCM block's predictor indexes tables of seven, even after it was found to be too large.
string(REGEX REPLACE "(msadpcm\\.predictor\\[.\\] += header\\[.\\]);" "\\1 % 7;" code "${code}")
# A WAV format chunk's size is cast to int for a seek, so one near 4 GiB seeks back to its own
# header, which is then read again for ever.
string(REPLACE "if (pWav->onSeek(pWav->pUserData, (int)(header.sizeInBytes - bytesReadSoFar),"
    "if (header.sizeInBytes < bytesReadSoFar || header.sizeInBytes - bytesReadSoFar > 0x7FFFFFFF || pWav->onSeek(pWav->pUserData, (int)(header.sizeInBytes - bytesReadSoFar),"
    code "${code}")
kestil_write_patched(patched_miniaudio.h "${code}")

target_include_directories(miniaudio PRIVATE "${PROJECT_BINARY_DIR}/patched")
