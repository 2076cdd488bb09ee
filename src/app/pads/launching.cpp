#include "app/pads/launching.h"

#include <algorithm>

#include "core/launcher/launch.h"

namespace kestil {
namespace {

Result<void> start(const App& app, const Item& item) {
    return start_item(item, {app.host.start_program, app.host.open});
}

}  // namespace

void launch_item_counted(App& app, const std::string& pad_name, const Item& item) {
    const bool keep_pad_open = app.host.key_is_down(vk::SHIFT);
    if (const auto started = start(app, item); !started) return show_in_log(app, started.error());
    count_launch(app.store.pads, item, app.host.unix_seconds());
    save_store(app);
    if (!keep_pad_open) app.pads.open_pads.erase(pad_name);
}

void start_startup_items(App& app) {
    for (const Pad& pad : app.store.pads) {
        if (pad.name != "Startup") continue;
        for (const Item& item : pad.items) {
            const std::vector<Path> running = app.host.running_programs();
            if (std::find(running.begin(), running.end(), Path(item.cmdline)) != running.end())
                continue;
            if (const auto started = start(app, item); !started) log_push(app.log, started.error());
        }
    }
}

void add_item_to_pad(App& app, std::size_t pad_index, Item item) {
    if (pad_index >= app.store.pads.size()) return log_push(app.log, "Create a pad first.");
    std::vector<Item>& items = app.store.pads[pad_index].items;
    const auto is_twin = [&](const Item& other) {
        return other.name == item.name && other.cmdline == item.cmdline;
    };
    if (std::any_of(items.begin(), items.end(), is_twin)) return;
    log_push(app.log, "Dropped File: " + command_with_args(item));
    items.push_back(std::move(item));
    save_store(app);
}

}  // namespace kestil
