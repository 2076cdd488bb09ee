// A window system in memory: a 1920 by 1080 monitor whose windows do at once what they are told.
#pragma once

#include <string>
#include <vector>

#include "gui/display.h"

namespace kestil {

class MemoryDisplay;

class MemoryWindow final : public gui::NativeWindow {
public:
    struct Caption {
        std::string text;
        Rect area;  // in the client area's pixels
    };

    MemoryWindow(MemoryDisplay& display, gui::WindowTraits initial);
    ~MemoryWindow() override;

    gui::WindowStatus status() override;
    void set_traits(const gui::WindowTraits& changed) override { traits = changed; }
    void set_inner_size(Vec2 size) override { inner = Rect::at(inner.min, size); }
    void set_outer_position(Vec2 position) override;
    void take_focus() override;
    void raise() override;
    bool round_corners() override;
    void set_green_colour_key(bool on) override { see_through = on; }
    void show_only_part(std::optional<Rect> part) override { shown_part = part; }
    void set_caret_area(Rect /*area*/) override {}
    void present(const gui::Mesh& shown, const gui::GlyphAtlas& glyphs) override;
    void begin_description() override {
        captions.clear();
        ++descriptions;
    }
    void describe(std::string_view caption, Rect area) override;

    Rect outer() const;
    // What was last presented there, in the client area's pixels.
    gui::Color pixel(Vec2 at) const;

    gui::WindowTraits traits;
    Rect inner{{100, 100}, {300, 300}};
    bool minimised = false;
    bool see_through = false;
    std::optional<Rect> shown_part;
    gui::FirstPlace first_place;  // as asked for when it opened
    int presents = 0;
    int corner_requests = 0;
    int descriptions = 0;
    std::vector<Caption> captions;

private:
    MemoryDisplay& display_;
    gui::Mesh mesh_;
    const gui::GlyphAtlas* atlas_ = nullptr;
};

class MemoryDisplay final : public gui::Display {
public:
    std::unique_ptr<gui::NativeWindow> open_window(const gui::WindowTraits& traits,
                                                   const gui::FirstPlace& place) override;
    std::string clipboard_text() override { return clipboard; }
    void set_clipboard_text(const std::string& text) override { clipboard = text; }
    void set_cursor(gui::Cursor shape) override { cursor = shape; }
    gui::Waker waker() override {
        return [] {};
    }
    std::vector<gui::NativeWindow*> front_to_back(
        const std::vector<gui::NativeWindow*>& among) override;
    Receiver<Result<std::string>> choose_file(gui::FileFilter filter) override;

    struct FileDialog {
        std::string extensions;
        Sender<Result<std::string>> answer;
    };
    // Resetting it closes the dialog.
    std::optional<FileDialog> file_dialog;

    std::vector<MemoryWindow*> windows;  // oldest first
    // Those on top in front of the others, and the one brought forward last in front of its kind.
    std::vector<MemoryWindow*> front_to_back() const;
    MemoryWindow* window_at(Vec2 at) const;
    // As the system does with a window that is clicked, and SDL with one that stays on top when the
    // pointer enters it.
    void bring_forward(MemoryWindow* window);
    MemoryWindow* focused = nullptr;
    Vec2 monitor_size{1920, 1080};
    float scale = 1;
    // With this there is a second monitor of the same size, on the left.
    std::optional<float> left_monitor_scale;
    bool rounds_corners = true;
    // Off for benchmarks, which measure the frame and not its description.
    bool keeps_captions = true;
    std::string clipboard;
    gui::Cursor cursor = gui::Cursor::arrow;

private:
    friend class MemoryWindow;
    std::vector<MemoryWindow*> stack_;  // the one brought forward last at the end
};

}  // namespace kestil
