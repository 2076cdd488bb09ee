// A running plugin. Three detached threads serve its pipes, so the UI thread never waits on one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/channel.h"
#include "core/plugins/protocol.h"
#include "platform/process.h"

namespace kestil {

class PluginInbox;

// A plugin's readers wait while its unread events hold this much.
inline constexpr std::size_t PLUGIN_QUEUE_BYTES = 2 * std::size_t{0x100000};

class PluginProcess {
public:
    // `wake` is called on a reader thread whenever a screen has arrived while screens wake.
    static Result<std::unique_ptr<PluginProcess>> start(const platform::Command& command,
                                                        const std::function<void()>& wake);
    // Kills the process and waits for it.
    ~PluginProcess();

    // Never waits. A plugin that has ended swallows the message.
    void send_plugin_message(std::string message) const { to_plugin_.send(std::move(message)); }

    // Whether the plugin's tab and the Log tab are shown. A shown tab's screens call for a frame
    // at once; a hidden one takes them in the next frame that comes. While neither is shown, what
    // the plugin sends is read only now and then.
    void set_in_sight(bool tab, bool log);

    // One frame's share of what the plugin sent, in order. `now` is in seconds on any steady clock.
    std::vector<PluginEvent> take_events(double now);
    // What the events not yet taken hold in memory.
    std::size_t queued_bytes() const;

    platform::ChildProcess child;
    PluginScreen screen;
    bool stopped = false;
    bool last_visible = false;

private:
    PluginProcess(platform::ChildProcess started, const std::function<void()>& wake);

    Sender<std::string> to_plugin_;
    std::shared_ptr<PluginInbox> from_plugin_;
};

// Asks the plugin to end, and ends it if it has not after a moment.
void shutdown_plugin_process(std::unique_ptr<PluginProcess> process);

}  // namespace kestil
