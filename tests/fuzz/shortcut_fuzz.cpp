/*
 * Checks that the texts of a shortcut, when one is read, are valid UTF-8.
 */
#include "base/text.h"
#include "core/launcher/shortcut.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    const std::optional<Shortcut> shortcut = read_shortcut(bytes);
    require(!shortcut ||
            is_utf8(shortcut->target + shortcut->working_folder + shortcut->arguments));
}
