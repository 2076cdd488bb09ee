/*
 * Splits help text into blocks and spans; no span may be empty or still hold a backquote.
 */
#include "core/help/help.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    for (const HelpBlock& block : parse_help_md(bytes)) {
        for (const HelpSpan& span : help_spans(block.text)) {
            require(!span.text.empty() && span.text.find('`') == std::string_view::npos);
        }
    }
}
