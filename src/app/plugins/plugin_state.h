#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/plugins/manifest.h"

namespace kestil {

class PluginProcess;

struct PluginState {
    PluginState();
    ~PluginState();

    // A plugin's index here is its index everywhere, until the next scan.
    std::vector<PluginEntry> plugins;
    // By key. A plugin that has ended keeps its record, and with it its last screen.
    std::map<std::string, std::unique_ptr<PluginProcess>> plugin_processes;
    // By key: why the last start failed.
    std::map<std::string, std::string> plugin_errors;
};

}  // namespace kestil
