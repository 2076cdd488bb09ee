// miniaudio decodes Ogg Vorbis only if it has seen stb_vorbis's declarations.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.c>

#define MINIAUDIO_IMPLEMENTATION
#include <patched_miniaudio.h>

// The temporary blocks that our copy of stb_vorbis holds while it reads a header.
enum { SCRATCH_BLOCKS = 4 };
typedef struct {
    void* blocks[SCRATCH_BLOCKS];
} Scratch;

static void replace_scratch(Scratch* scratch, void* old_block, void* new_block) {
    for (int i = 0; i < SCRATCH_BLOCKS; ++i) {
        if (scratch->blocks[i] != old_block) continue;
        scratch->blocks[i] = new_block;
        return;
    }
}

static void* hold_scratch(Scratch* scratch, void* block) {
    replace_scratch(scratch, NULL, block);
    return block;
}

static void release_scratch(Scratch* scratch, void* block) {
    replace_scratch(scratch, block, NULL);
}

static void free_scratch(Scratch* scratch) {
    for (int i = 0; i < SCRATCH_BLOCKS; ++i) free(scratch->blocks[i]);
}

#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.c>
