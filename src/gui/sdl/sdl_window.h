#pragma once

#include <optional>

#include <SDL3/SDL.h>

#include "gui/display.h"
#include "platform/window.h"

namespace kestil::gui {

class GlRenderer;
class SdlDisplay;

// The system's handle of the window; null where the system has none.
platform::WindowHandle native_handle(SDL_Window* window);

class SdlWindow final : public NativeWindow {
public:
    // Without a renderer the window is drawn in software.
    SdlWindow(SdlDisplay& display, SDL_Window* window, WindowTraits traits, GlRenderer* gl);
    ~SdlWindow() override;

    WindowStatus status() override;
    void set_traits(const WindowTraits& traits) override;
    void set_inner_size(Vec2 size) override;
    void set_outer_position(Vec2 position) override;
    void take_focus() override;
    void raise() override;
    bool round_corners() override;
    void set_green_colour_key(bool see_through) override;
    void show_only_part(std::optional<Rect> part) override;
    void set_caret_area(Rect area) override;
    void present(const Mesh& mesh, const GlyphAtlas& atlas) override;

    SDL_Window* sdl_window() const { return window_; }
    platform::WindowHandle handle() const;
    void take(const SDL_Event& event);

private:
    WindowStatus ask_status() const;
    void come_to_front();
    void blit(const Mesh& mesh, const GlyphAtlas& atlas);

    SdlDisplay& display_;
    SDL_Window* window_;
    WindowTraits traits_;
    GlRenderer* gl_;
    // Asking costs several system calls, so the answer is kept until the window changes.
    std::optional<WindowStatus> status_;
    std::optional<Rect> shown_part_;  // in pixels
    bool shown_ = false;
    bool focus_wanted_ = false;
    platform::WindowHandle focus_taken_from_ = nullptr;
};

}  // namespace kestil::gui
