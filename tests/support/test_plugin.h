#pragma once

#include <string>
#include <string_view>

namespace kestil {

// The path of tests/programs/plugin.cpp as built.
std::string test_plugin_program();

// A plugin.json that runs it in the given mode, with the tab caption "Test".
std::string test_plugin_manifest(std::string_view mode = "");

}  // namespace kestil
