#pragma once
// The texts a person reads, in the language chosen for them. Every label
// holds its English text; it is shown through the catalogue of the language
// in use, and shown as written when the catalogue lacks it.
#include "platform/text/catalogue.h"

#include <string>
#include <string_view>

namespace zb {

class Text;

// Marks an English text in code as one a person reads: it is looked up when
// shown, and the catalogue tests find it by this mark.
constexpr const char* N_(const char* english) {
    return english;
}

class Texts {
public:
    // The folder of the compiled catalogues, one CODE.mo each.
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& folder() const { return folder_; }

    // Shows every text in `code` from now on ("en": as written). False, with
    // the reason, when its catalogue cannot be read: English is kept then.
    bool Use(const std::string& code, std::string* error = nullptr);
    // Puts a catalogue in place directly (tests, and builds that carry one).
    void Use(const std::string& code, Catalogue catalogue);
    const std::string& language() const { return language_; }
    // What "automatic" means for this run: the system's or the browser's
    // language, or the one the command line named.
    std::string automaticLanguage = "en";

    std::string_view Translate(std::string_view english) const {
        return catalogue_.Translate(english);
    }
    // What `text` shows: translated unless it is marked as not to be.
    std::string_view Shown(const Text& text) const;

    // Goes up whenever the language changes.
    unsigned version() const { return version_; }

private:
    std::string folder_;
    std::string language_ = "en";
    Catalogue catalogue_;
    unsigned version_ = 0;
};

} // namespace zb
