// Glyphs come from FreeType at the moment they are first drawn, at their exact pixel size, so any
// size and script is crisp in its first frame and the atlas is never rebuilt for a new one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/mesh.h"
#include "gui/style.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kestil::gui {

struct Glyph {
    float advance = -1;  // as a share of the text size; negative until looked up
    std::uint16_t index = 0;
    std::uint8_t face = 0;
    bool blank = false;
};

// A glyph's pixels in the atlas.
struct Sprite {
    Rect area;  // from the pen's place on the baseline
    Rect uv;
};

class Fonts {
public:
    // Glyphs are drawn at this many sub-pixel offsets, which keeps the spacing of letters even.
    static constexpr int PHASES = 3;

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Makes a font file the family `bold`; false when it is not a font. Its regular face, when
    // given, becomes the family `bold_regular`, so that bold words are of the text around them, and
    // with `for_all_text` the proportional family's as well.
    bool register_bold(std::string file_bytes, std::string regular_bytes = {},
                       bool for_all_text = false);
    bool has_bold() const { return bold_face_.has_value(); }

    const Glyph& glyph(Family family, char32_t character) {
        FamilyGlyphs& known = glyphs_[static_cast<std::size_t>(family)];
        Glyph& glyph =
            character < known.common.size() ? known.common[character] : known.rare[character];
        if (glyph.advance < 0) glyph = find_glyph(family, character);
        return glyph;
    }

    // Null while the atlas is full.
    const Sprite* sprite(const Glyph& glyph, float pixel_size, int phase, bool italic);

    const GlyphAtlas& atlas() const { return atlas_; }
    bool atlas_is_full() const { return atlas_full_; }
    // Between frames only: empties a full atlas and enlarges it.
    void make_room();

private:
    struct FamilyGlyphs {
        std::array<Glyph, 0x500> common{};  // up to the end of Cyrillic
        std::unordered_map<char32_t, Glyph> rare;
    };

    std::optional<std::uint8_t> add_face(std::string_view bytes);
    bool open_next_fallback();
    Glyph find_glyph(Family family, char32_t character);
    std::optional<Glyph> glyph_in_face(std::size_t face, char32_t character) const;
    std::optional<Sprite> rasterise(const Glyph& glyph, int quarter_pixels, int phase, bool italic);
    void reset_atlas(int side);

    FT_LibraryRec_* library_ = nullptr;
    std::vector<FT_FaceRec_*> faces_;
    std::string bold_bytes_;
    std::optional<std::uint8_t> bold_face_;
    std::string regular_bytes_;
    std::optional<std::uint8_t> regular_face_;
    bool regular_for_all_text_ = false;
    std::deque<std::string> unopened_fallbacks_;
    std::array<FamilyGlyphs, 5> glyphs_;

    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, Sprite> sprites_;
    struct Shelf {
        int x = 0;
        int y = 0;
        int height = 0;
    } shelf_;
    bool atlas_full_ = false;
};

}  // namespace kestil::gui
