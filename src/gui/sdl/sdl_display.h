#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <SDL3/SDL.h>

#include "base/picture.h"
#include "gui/display.h"

namespace kestil::gui {

class GlRenderer;
class SdlWindow;

// SDL's video subsystem must be running for as long as this exists.
class SdlDisplay final : public Display {
public:
    // `icon_png` must outlive the display.
    explicit SdlDisplay(std::string_view icon_png);
    ~SdlDisplay() override;

    std::unique_ptr<NativeWindow> open_window(const WindowTraits& traits,
                                              const FirstPlace& place) override;
    std::string clipboard_text() override;
    void set_clipboard_text(const std::string& text) override;
    void set_cursor(Cursor cursor) override;
    Waker waker() override;
    std::vector<NativeWindow*> front_to_back(const std::vector<NativeWindow*>& windows) override;
    Receiver<Result<std::string>> choose_file(FileFilter filter) override;

    // Hands an event to its window; true when it calls for a frame.
    bool dispatch(const SDL_Event& event);
    // Only from the outermost loop: a window that is being dragged is still in its own procedure.
    void destroy_closed_windows();

private:
    friend class SdlWindow;
    struct WakeSignal;

    SDL_Window* create_window(const WindowTraits& traits, const FirstPlace& place, bool with_gl);

    std::string_view icon_png_;
    std::optional<RgbaPicture> icon_;  // decoded when a window first needs it
    std::unique_ptr<GlRenderer> gl_;
    bool gl_unusable_ = false;
    std::vector<std::uint32_t> pixels_;  // for whichever window is being drawn in software
    std::vector<SdlWindow*> windows_;
    std::vector<SDL_Window*> closed_;
    std::array<SDL_Cursor*, 5> cursors_{};  // by `Cursor`
    std::shared_ptr<WakeSignal> wake_signal_;
    // As of the event being handed out; SDL itself knows only the state after the last one queued.
    SDL_Keymod modifiers_ = SDL_KMOD_NONE;
};

}  // namespace kestil::gui
