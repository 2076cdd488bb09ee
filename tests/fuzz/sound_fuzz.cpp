/*
 * Decodes the bytes from a file and, if they are a sound, reads three buffers of it.
 */
#include <vector>

#include "core/sound/sound.h"
#include "fuzz.h"
#include "support/temp_folder.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    static const TempFolder folder;
    auto file = platform::File::open(folder.write("sound", bytes), platform::OpenMode::Read);
    const auto sound = decode_sound(std::move(*file), AS_BACKGROUND_MUSIC);
    if (!sound) return;
    // Room for 4096 samples of each channel, so 8192 for two channels; a read may not claim more.
    std::vector<float> samples(std::size_t{4096} * (*sound)->channels());
    for (int i = 0; i < 3; ++i) require((*sound)->read(samples) <= samples.size());
}
