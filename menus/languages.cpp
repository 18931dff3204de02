/*
 * Turns a stored number into the language of the texts: ChooseLanguage stores it, ChosenLanguage
 * checks it against the list, and ShowChosenLanguage loads the catalogue it stands for.
 */
#include "menus/languages.h"

#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/text/language.h"
#include "platform/text/texts.h"

const std::vector<GameLanguage>& GameLanguages() {
    static const std::vector<GameLanguage> languages = {
        {"en", "English"},
#include "languages.inc"
    };
    return languages;
}

std::vector<std::string> GameLanguageCodes() {
    std::vector<std::string> codes;
    for (const GameLanguage& l : GameLanguages())
        codes.push_back(l.code);
    return codes;
}

std::string OfferedLanguage(const std::string& asked) {
    return zb::MatchLanguage(asked, GameLanguageCodes());
}

int ChosenLanguage(zb::World& world) {
    // With 3 languages, 1 to 3 are kept while 4 or -1 becomes 0, so the index choice - 1 used
    // later stays inside the list.
    const int v = world.prefs().GetInt(kLanguageKey);
    return v >= 1 && v <= static_cast<int>(GameLanguages().size()) ? v : 0;
}

void ShowChosenLanguage(zb::World& world) {
    const int choice = ChosenLanguage(world);
    zb::Texts& texts = world.texts();
    const std::string code = choice ? GameLanguages()[choice - 1].code : texts.automaticLanguage;
    // A version of 0 goes on to Use even when the code already matches.
    if (code == texts.language() && texts.version() > 0) return;
    std::string error;
    if (!texts.Use(code, &error)) world.log().Error("Texts stay English: " + error);
}

void ChooseLanguage(zb::World& world, int choice) {
    if (choice < 0 || choice > static_cast<int>(GameLanguages().size())) return;
    world.prefs().SetInt(kLanguageKey, choice);
    ShowChosenLanguage(world);
}
