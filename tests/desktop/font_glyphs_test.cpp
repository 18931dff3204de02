// The font the game draws with has a glyph for every character of every
// translation, so no label of any language shows an empty box.
#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/font_lookup.h"
#include "support/po_file.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <set>

namespace {

// The code points of a UTF-8 string (a bad sequence counts as U+FFFD).
std::set<uint32_t> CodePoints(const std::string& s) {
    std::set<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
        if (n == 0 || i + n > s.size()) {
            out.insert(0xfffd);
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.insert(cp);
        i += n;
    }
    return out;
}

TEST(FontGlyphs, EveryCharacterOfEveryTranslationIsInTheFont) {
    std::string error;
    const std::string font = zb::sdl::FindFont(ZB_CONTENT_DIR, error);
    ASSERT_FALSE(font.empty()) << error;
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* f = TTF_OpenFont(font.c_str(), 26);
    ASSERT_TRUE(f) << TTF_GetError();
    size_t checked = 0;
    for (const std::string& code : zbtest::Linguas())
        for (const zbtest::PoEntry& e : zbtest::ReadPo(ZB_SOURCE_DIR "/po/" + code + ".po"))
            for (uint32_t cp : CodePoints(e.str)) {
                if (cp == '\n') continue;
                ++checked;
                EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp))
                    << code << ": U+" << std::hex << cp << " in \"" << e.str << "\"";
            }
    EXPECT_GT(checked, 0u);
    TTF_CloseFont(f);
    TTF_Quit();
}

} // namespace
#endif
