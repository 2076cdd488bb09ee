/*
 * Describes the built test plugin to the program as a manifest.
 */
#include "support/test_plugin.h"

#include <fmt/core.h>

#include "base/json.h"
#include "platform/process.h"
#include "support/test_paths.h"

namespace kestil {

std::string test_plugin_program() {
    return fmt::format("{}/plugin{}", KESTIL_TEST_PROGRAMS_DIR,
                       platform::RUNS_ON_WINDOWS ? ".exe" : "");
}

std::string test_plugin_manifest(std::string_view mode) {
    // Doubled braces print as single ones. The path is quoted and escaped, but `mode` goes in
    // unchanged.
    return fmt::format(R"({{"name": "Tester", "tab": "Test", "command": {}, "args": ["{}"]}})",
                       json_quoted(test_plugin_program()), mode);
}

}  // namespace kestil
