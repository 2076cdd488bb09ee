/*
 * Turns characters into glyphs and glyphs into pixels of one atlas that all families share. A
 * character is sought in its family's own face, then in the other faces except the bold one, and
 * the system's fonts are opened one by one while it is still missing. `sprite` draws a found glyph
 * once for each size, phase and slant and packs it onto shelves in the atlas. When a glyph no
 * longer fits, `atlas_full_` stays set and new sprites are refused until `make_room` starts over
 * with an empty atlas.
 */
#include "gui/fonts.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "base/text.h"
#include "gui/font_assets.h"
#include "platform/window.h"

namespace kestil::gui {
namespace {

// The built-in faces, in the order they are added.
constexpr std::size_t REGULAR_FACE = 0;
// These numbers are places in `faces_`, so they hold only while the constructor adds the faces in
// this order.
constexpr std::size_t MEDIUM_FACE = 1;
constexpr std::size_t MONOSPACE_FACE = 2;

constexpr int FIRST_ATLAS_SIDE = 512;
constexpr int LARGEST_ATLAS_SIDE = 4096;
constexpr float SPACES_PER_TAB = 4;
constexpr FT_Matrix ITALIC_SHEAR{0x10000, 0x3600, 0, 0x10000};

// Line ends, joiners, direction marks and variation selectors, which take no room.
bool is_invisible(char32_t c) {
    return c == '\n' || c == '\r' || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

}  // namespace

Fonts::Fonts() {
    // With the fonts built in, only a lack of memory can make these fail.
    if (FT_Init_FreeType(&library_) != 0 || !add_face(assets::font_regular()) ||
        !add_face(assets::font_medium()) || !add_face(assets::font_monospace())) {
        throw std::bad_alloc();
    }
    for (std::string& file : platform::fallback_font_files()) {
        unopened_fallbacks_.push_back(std::move(file));
    }
    reset_atlas(FIRST_ATLAS_SIDE);
}

Fonts::~Fonts() {
    // Closes the faces too. The font bytes are members and still exist here, as faces opened from
    // memory need.
    FT_Done_FreeType(library_);
}

// The first bold font that opens is kept for good, since its face goes on reading `bold_bytes_`;
// after a failure another may be tried. A regular file that does not open still gives true, and
// its text then uses the built-in regular face.
bool Fonts::register_bold(std::string file_bytes, std::string regular_bytes, bool for_all_text) {
    if (has_bold()) return false;
    bold_bytes_ = std::move(file_bytes);
    bold_face_ = add_face(bold_bytes_);
    // Glyphs found for this family so far came from other faces. Sprites can stay, as they are
    // keyed by face and a face keeps its number.
    glyphs_[static_cast<std::size_t>(Family::bold)] = {};
    if (!has_bold() || regular_bytes.empty()) return has_bold();
    regular_bytes_ = std::move(regular_bytes);
    regular_face_ = add_face(regular_bytes_);
    regular_for_all_text_ = for_all_text;
    glyphs_[static_cast<std::size_t>(Family::bold_regular)] = {};
    glyphs_[static_cast<std::size_t>(Family::proportional)] = {};
    return true;
}

std::optional<std::uint8_t> Fonts::add_face(std::string_view bytes) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        return std::nullopt;
    }
    faces_.push_back(face);
    return static_cast<std::uint8_t>(faces_.size() - 1);
}

// The system's fonts are large, so each is opened only when all before it lack a character.
bool Fonts::open_next_fallback() {
    while (!unopened_fallbacks_.empty()) {
        FT_Face face = nullptr;
        const FT_Error error = FT_New_Face(library_, unopened_fallbacks_.front().c_str(), 0, &face);
        unopened_fallbacks_.pop_front();
        if (error != 0) continue;
        faces_.push_back(face);
        return true;
    }
    return false;
}

std::optional<Glyph> Fonts::glyph_in_face(std::size_t face, char32_t character) const {
    FT_Face font = faces_[face];
    const FT_UInt index = FT_Get_Char_Index(font, character);
    FT_Fixed advance = 0;
    if (index == 0 || !FT_IS_SCALABLE(font) ||
        FT_Get_Advance(font, index, FT_LOAD_NO_SCALE, &advance) != 0) {
        return std::nullopt;
    }
    // Advances come in font units: 1024 of 2048 units per em is 0.5. A negative one is raised to
    // zero, or it would pass for a glyph not yet looked up.
    return Glyph{.advance = static_cast<float>(std::max<FT_Fixed>(advance, 0)) / font->units_per_EM,
                 .index = static_cast<std::uint16_t>(index),
                 .face = static_cast<std::uint8_t>(face),
                 .blank = is_white_space(character)};
}

Glyph Fonts::find_glyph(Family family, char32_t character) {
    // Tested before the control characters below, or a line end would show as a replacement
    // character.
    if (is_invisible(character)) return {.advance = 0, .blank = true};
    if (character == '\t') {
        return {.advance = SPACES_PER_TAB * glyph(family, ' ').advance, .blank = true};
    }
    if (character < ' ') character = REPLACEMENT_CHARACTER;

    const bool beside_bold =
        family == Family::bold_regular || (family == Family::proportional && regular_for_all_text_);
    const std::size_t own_face = family == Family::strong      ? MEDIUM_FACE
                                 : family == Family::monospace ? MONOSPACE_FACE
                                 : family == Family::bold      ? bold_face_.value_or(REGULAR_FACE)
                                 : beside_bold ? regular_face_.value_or(REGULAR_FACE)
                                               : REGULAR_FACE;
    if (const auto found = glyph_in_face(own_face, character)) return *found;
    // When `face` reaches the end, a newly opened fallback lands at exactly that index, so the
    // loop goes on with it.
    for (std::size_t face = 0; face < faces_.size() || open_next_fallback(); ++face) {
        if (face == bold_face_) continue;
        if (const auto found = glyph_in_face(face, character)) return *found;
    }
    return glyph_in_face(MONOSPACE_FACE, REPLACEMENT_CHARACTER).value_or(Glyph{.advance = 0.5F});
}

const Sprite* Fonts::sprite(const Glyph& glyph, float pixel_size, int phase, bool italic) {
    // Sizes are kept in quarter pixels, from 1 to 1000 pixels: 13.3 becomes 53 quarters, which is
    // 13.25.
    const int quarter_pixels = static_cast<int>(std::clamp(pixel_size * 4 + 0.5F, 4.F, 4000.F));
    // The fields must not overlap: italic is bit 0, the phase starts at bit 1, the size at bit 8
    // (4000 takes 12 bits), the index at bit 24 and the face at bit 40.
    const std::uint64_t key = std::uint64_t{glyph.face} << 40 | std::uint64_t{glyph.index} << 24 |
                              static_cast<std::uint64_t>(quarter_pixels << 8 | phase << 1) |
                              (italic ? 1 : 0);
    if (const auto known = sprites_.find(key); known != sprites_.end()) return &known->second;
    if (atlas_full_) return nullptr;

    const std::optional<Sprite> made = rasterise(glyph, quarter_pixels, phase, italic);
    atlas_full_ = !made;
    // The pointer survives later insertions, but not `reset_atlas`.
    return made ? &sprites_.emplace(key, *made).first->second : nullptr;
}

// None when the atlas has no room. A glyph that the font cannot give is an empty sprite.
std::optional<Sprite> Fonts::rasterise(const Glyph& glyph, int quarter_pixels, int phase,
                                       bool italic) {
    FT_Face face = faces_[glyph.face];
    // Light hinting snaps heights to the pixel grid and leaves the widths as they were laid out.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6{quarter_pixels} * 16, 72, 72) != 0 ||
        FT_Load_Glyph(face, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
        return Sprite{};
    }
    FT_GlyphSlot slot = face->glyph;
    if (italic) FT_Outline_Transform(&slot->outline, &ITALIC_SHEAR);
    // Outlines are in 64ths of a pixel, so phases 0, 1 and 2 shift by 0, 21 and 42.
    FT_Outline_Translate(&slot->outline, phase * 64 / PHASES, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return Sprite{};

    const int width = static_cast<int>(slot->bitmap.width);
    const int height = static_cast<int>(slot->bitmap.rows);
    // A glyph that would pass the right edge starts a new shelf, one pixel below the tallest glyph
    // of the last.
    if (shelf_.x + width > atlas_.side) shelf_ = {0, shelf_.y + shelf_.height + 1, 0};
    if (width > atlas_.side || shelf_.y + height > atlas_.side) return std::nullopt;

    for (std::ptrdiff_t row = 0; row < height && width > 0; ++row) {
        std::memcpy(atlas_.coverage.data() + (shelf_.y + row) * atlas_.side + shelf_.x,
                    slot->bitmap.buffer + row * slot->bitmap.pitch, slot->bitmap.width);
    }
    ++atlas_.revision;

    const auto vec = [](int x, int y) {
        return Vec2{static_cast<float>(x), static_cast<float>(y)};
    };
    const auto side = static_cast<float>(atlas_.side);
    // FreeType measures `bitmap_top` upwards from the baseline, while y grows downwards here.
    const Sprite made{Rect::at(vec(slot->bitmap_left, -slot->bitmap_top), vec(width, height)),
                      Rect::at(vec(shelf_.x, shelf_.y) / side, vec(width, height) / side)};
    shelf_.x += width + 1;
    shelf_.height = std::max(shelf_.height, height);
    return made;
}

void Fonts::make_room() {
    // At the largest side the atlas is only emptied. Either way earlier sprite pointers and their
    // uv are void.
    reset_atlas(std::min(atlas_.side * 2, LARGEST_ATLAS_SIDE));
}

void Fonts::reset_atlas(int side) {
    atlas_.side = side;
    atlas_.coverage.assign(static_cast<std::size_t>(side) * side, 0);
    atlas_.coverage[0] = 255;
    // The revision counts on instead of restarting, so the new pixels cannot pass for an earlier
    // state.
    ++atlas_.revision;
    sprites_.clear();
    shelf_ = {2, 0, 1};
    atlas_full_ = false;
}

}  // namespace kestil::gui
