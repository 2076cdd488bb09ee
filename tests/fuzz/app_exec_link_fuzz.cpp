/*
 * Checks that a link target, when one is read, is non-empty UTF-8.
 */
#include "base/text.h"
#include "core/launcher/icons.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    const std::optional<std::string> target = kestil::app_exec_link_target(bytes);
    require(!target || (!target->empty() && kestil::is_utf8(*target)));
}
