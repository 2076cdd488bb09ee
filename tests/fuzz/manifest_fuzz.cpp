/*
 * A parsed manifest must name its tab, and a refusal must begin with the file's name.
 */
#include "core/plugins/manifest.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    const auto manifest = kestil::parse_manifest(bytes);
    require(manifest ? !manifest->tab.empty() : manifest.error().starts_with("plugin.json: "));
}
