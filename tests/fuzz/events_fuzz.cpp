/*
 * Arbitrary bytes may read with a problem, but the text written from them must read without one
 * and write back unchanged.
 */
#include "core/events/events_file.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    const LoadedEvents loaded = read_events_text(bytes);
    const std::string written = write_events_text(loaded.events);
    const LoadedEvents again = read_events_text(written);
    require(!again.problem && write_events_text(again.events) == written);
}
