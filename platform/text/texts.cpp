/*
 * Changes language by replacing the whole catalogue. Both forms of Use end in the second, which
 * alone raises version_, so a failed load counts as a change too.
 */
#include "platform/text/texts.h"

#include "platform/render/text.h"
#include "platform/text/language.h"

namespace zb {

bool Texts::Use(const std::string& code, std::string* error) {
    if (code.empty() || code == kSourceLanguage) {
        Use(kSourceLanguage, Catalogue());
        return true;
    }
    Catalogue c;
    std::string why;
    if (!c.Load(folder_ + "/" + code + ".mo", why)) {
        if (error) *error = why;
        Use(kSourceLanguage, Catalogue());
        return false;
    }
    Use(code, std::move(c));
    return true;
}

void Texts::Use(const std::string& code, Catalogue catalogue) {
    language_ = code;
    catalogue_ = std::move(catalogue);
    ++version_;
}

// The view may point into the catalogue, so the next Use can leave it dangling.
std::string_view Texts::Shown(const Text& text) const {
    return text.translate ? Translate(text.text) : std::string_view(text.text);
}

} // namespace zb
