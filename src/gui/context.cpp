/*
 * Runs the frames of the toolkit and owns its windows, fonts and cached text layouts. run_frame
 * collects input from the windows, calls the update, which draws them, and then finish_frame
 * presents what was drawn, closes windows that were not shown and drops layouts that were not
 * used. The generation ties this together: whenever it goes up, the pictures that windows have
 * kept are out of date.
 */
#include "gui/context.h"

#include <algorithm>
#include <bit>
#include <ranges>

#include "gui/fonts.h"
#include "gui/imgui_types.h"
#include "gui/window.h"

namespace kestil::gui {
namespace {

// ImGui wants a font although all our text comes from `Fonts`. It gets a one-glyph atlas whose
// white pixel is said to lie where our own atlas has it.
std::unique_ptr<ImFontAtlas> placeholder_fonts() {
    // Static because ImGui keeps the pointer to the ranges instead of copying them.
    static constexpr ImWchar BLANK_ONLY[] = {' ', ' ', 0};
    auto atlas = std::make_unique<ImFontAtlas>();
    atlas->Flags |= ImFontAtlasFlags_NoBakedLines | ImFontAtlasFlags_NoMouseCursors;
    ImFontConfig config;
    config.GlyphRanges = BLANK_ONLY;
    atlas->AddFontDefault(&config);
    atlas->Build();
    // Set after Build, which writes its own position here.
    atlas->TexUvWhitePixel = {0, 0};
    return atlas;
}

// Packs the exact bit patterns of two floats into one number for a key, `high` in the upper half.
std::uint64_t bits(float high, float low) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(high)} << 32 |
           std::bit_cast<std::uint32_t>(low);
}

Id with_section(Id key, const TextSection& section) {
    const TextStyle& style = section.style;
    const std::uint64_t colors = std::uint64_t{std::bit_cast<std::uint32_t>(style.color)} << 32 |
                                 std::bit_cast<std::uint32_t>(style.background);
    const std::uint64_t face = static_cast<std::uint64_t>(style.family) << 2 |
                               (style.italic ? 2U : 0U) | (style.underline ? 1U : 0U);
    // The size fills the upper 32 bits and `face` the lower ones, so they can be joined without
    // overlapping. Anything new that changes how a section looks must go into this key, or a
    // cached layout with the old look would be given back.
    return key.with(section.end).with(colors).with(bits(style.size, 0) | face);
}

}  // namespace

Context::Context(Display& display, std::unique_ptr<NativeWindow> main_window,
                 const WindowOptions& options)
    : display_(display), fonts_(std::make_unique<Fonts>()), imgui_fonts_(placeholder_fonts()) {
    // The main window gets the empty Id, which later keeps it from being closed with the windows
    // that a frame did not show.
    windows_.push_back(
        std::make_unique<Window>(*this, Id(), std::move(main_window), options, *imgui_fonts_));
}

// Defined here, where the types that the header only declares are complete, as the unique_ptr
// members need to destroy them.
Context::~Context() = default;

void Context::run_frame(double now, FunctionRef<void()> update) {
    time_ = now;
    // Reset before the update, so that only requests made from here on set the time of the next
    // frame.
    next_frame_time_ = std::numeric_limits<double>::infinity();
    bool input = false;
    // begin_frame stands first so that it runs for every window; the other way round, the first
    // input would keep the later windows from beginning their frame.
    for (const auto& window : windows_) input = window->begin_frame() || input;
    if (input) stirred_frames_ = 2;
    // The frame after a stir too, since a window drawn before the change may show what was.
    if (stirred_frames_ > 0) {
        // Input in frame 7 sets the count to 2: frames 7 and 8 each raise the generation, and
        // frame 9 no longer does.
        --stirred_frames_;
        ++generation_;
    }
    update();
    finish_frame();
}

void Context::finish_frame() {
    const bool glyphs_missing = fonts_->atlas_is_full();
    Cursor cursor = Cursor::arrow;
    for (const auto& window : windows_) {
        if (!window->was_drawn()) continue;
        if (glyphs_missing) window->unsettle();
        // When several drawn windows want a special cursor, the last one in the list gets it.
        if (window->cursor() != Cursor::arrow) cursor = window->cursor();
        window->present();
    }
    // The display is only asked when the cursor differs from that of the frame before.
    if (std::exchange(cursor_, cursor) != cursor) display_.set_cursor(cursor);
    if (glyphs_missing) {
        // Room is made after presenting, since the pictures of this frame still use the atlas as
        // it was. The raised generation then has the windows drawn anew.
        fonts_->make_room();
        ++generation_;
        for (const auto& window : windows_) window->force_present();
    }

    // A window that closes hands the keyboard on, which brings another forward.
    if (std::erase_if(windows_, [](const auto& window) {
            // The main window has the empty Id and so stays first in the list even when it was not
            // drawn.
            return window->id() && !window->was_drawn();
        }) > 0) {
        watch_ranks();
    }
    if (time_ < watch_ranks_until_) keep_ranks_in_front();
    for (auto entry = layouts_.begin(); entry != layouts_.end();) {
        // Clears the mark for the next frame and drops layouts that this one did not ask for.
        entry = std::exchange(entry->second.used, false) ? std::next(entry) : layouts_.erase(entry);
    }
}

void Context::keep_ranks_in_front() {
    std::vector<NativeWindow*> natives(windows_.size());
    std::transform(windows_.begin(), windows_.end(), natives.begin(),
                   [](const auto& window) { return &window->native(); });
    std::vector<Window*> order;  // front first
    for (NativeWindow* native : display_.front_to_back(natives)) {
        order.push_back(std::find_if(windows_.begin(), windows_.end(), [&](const auto& window) {
                            return &window->native() == native;
                        })->get());
    }
    // The lowest rank that is covered by a lower one. Where the system does not tell, the order is
    // its own.
    std::optional<std::uint8_t> covered;
    // Going from front to back, ranks 0, 2, 1 give a lowest of 0 at once, so both 2 and 1 count as
    // covered and the result is 1. Ranks 2, 1, 0 give none.
    std::uint8_t lowest_in_front = UINT8_MAX;
    for (const Window* window : order) {
        if (window->rank() > lowest_in_front)
            covered = std::min(covered.value_or(UINT8_MAX), window->rank());
        lowest_in_front = std::min(lowest_in_front, window->rank());
    }
    if (!covered) return;

    // Those of that rank and above, back to front, so that those of one rank keep their order.
    std::stable_sort(order.rbegin(), order.rend(),
                     [](const Window* a, const Window* b) { return a->rank() < b->rank(); });
    // Raised from back to front, so the last one raised, of the highest rank, ends up on top.
    // Windows below the covered rank are left alone.
    for (Window* window : std::ranges::reverse_view(order)) {
        if (window->rank() >= *covered) window->raise();
    }
}

bool Context::main_window_closed() const {
    return windows_.front()->close_requested();
}

bool Context::has_keyboard() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& window) { return window->is_focused(); });
}

void Context::request_frame_within(double seconds) {
    // The earliest request wins: at time 10, asking for 2 and then 0.5 seconds gives 10.5.
    next_frame_time_ = std::min(next_frame_time_, time_ + seconds);
    if (drawing_ != nullptr) drawing_->draw_again_within(seconds);
}

void Context::stir() {
    // The raise below counts at once, for windows still to be drawn in this frame; the count
    // carries it on to the frames that follow.
    stirred_frames_ = 2;
    ++generation_;
}

void Context::set_zoom(float zoom) {
    // The new zoom is already stored when the windows read their status below.
    if (std::exchange(zoom_, zoom) == zoom) return;
    ++generation_;
    for (const auto& window : windows_) window->read_status();
}

void Context::draw_main_window(FunctionRef<void(Ui&)> content, ContentKey key) {
    main_window().draw(content, key);
}

void Context::show_window(Id id, const WindowOptions& options, FunctionRef<void(Ui&)> content,
                          ContentKey key) {
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const auto& window) { return window->id() == id; });
    if (found != windows_.end()) {
        Window& window = **found;
        // A second call with the same id in one frame does nothing; the first one's options and
        // content stand.
        if (window.was_drawn()) return;
        window.apply(options);
        window.draw(content, key);
    } else if (auto native = display_.open_window(
                   options.traits,
                   Window::first_place(options, main_window().pixels_per_point()))) {
        // If the system opens no window, nothing is stored, and the next frame that shows this id
        // tries again.
        windows_.push_back(
            std::make_unique<Window>(*this, id, std::move(native), options, *imgui_fonts_));
        windows_.back()->draw(content, key);
    }
}

const TextLayout& Context::lay_out(std::string_view text, std::span<const TextSection> sections,
                                   const Wrapping& wrapping, float scale) {
    // The key covers text, width, scale, rows, centring and every section, as all of them shape
    // the layout. Doubling the rows leaves the lowest bit for centring: 3 centred rows give 7.
    Id key = Id(text)
                 .with(bits(wrapping.width, scale))
                 .with(wrapping.max_rows * 2 + (wrapping.centred ? 1 : 0));
    for (const TextSection& section : sections) key = with_section(key, section);

    // Later insertions do not move entries of an unordered_map, so references given out earlier in
    // the frame stay valid until finish_frame erases unused ones.
    auto [entry, is_new] = layouts_.try_emplace(key);
    if (is_new) entry->second.layout = lay_out_text(*fonts_, text, sections, wrapping, scale);
    entry->second.used = true;
    return entry->second.layout;
}

}  // namespace kestil::gui
