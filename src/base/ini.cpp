/*
 * Gathers a section in one pass over the lines; each header line sets anew whether the following
 * keys count, so sections of the same name merge.
 */
#include "base/ini.h"

namespace kestil {

IniSection read_ini_section(std::string_view bytes, std::string_view name) {
    const std::string text = utf8_or_latin1(bytes);
    IniSection section;
    bool inside = false;
    for (std::string_view line : split_lines(without_byte_order_marks(text))) {
        while (line.ends_with('\r')) line.remove_suffix(1);
        const std::string_view trimmed = trim(line);
        if (trimmed.starts_with('[') && trimmed.ends_with(']')) {
            inside = equal_ignore_ascii_case(trimmed.substr(1, trimmed.size() - 2), name);
        } else if (const std::size_t equals = line.find('='); inside && equals != line.npos) {
            // Splits at the first equals sign: "A=b=c" gives key "a" and value "b=c".
            section[to_lower(trim(line.substr(0, equals)))] = line.substr(equals + 1);
        }
    }
    return section;
}

}  // namespace kestil
