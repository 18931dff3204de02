#pragma once
// The languages the game is shown in, and the one a person chose. The
// parents' corner keeps the choice in the preference "Language": 0 or none
// is automatic (the system's or the browser's language, or --lang), N is the
// N-th of GameLanguages() from 1. Places never change: a new language goes
// at the end of po/LINGUAS.
#include <string>
#include <vector>

namespace zb {
class World;
}

struct GameLanguage {
    const char* code; // as the catalogue is named: "de", "pt_BR"
    const char* name; // in its own words: "Deutsch"
};

inline constexpr const char* kLanguageKey = "Language";

// English first, then po/LINGUAS in order.
const std::vector<GameLanguage>& GameLanguages();
std::vector<std::string> GameLanguageCodes();

// The offered code `asked` stands for ("fr_CH.UTF-8" -> "fr"), or "".
std::string OfferedLanguage(const std::string& asked);

// The choice kept by the parents' corner: 0 automatic, else a place in
// GameLanguages() from 1. A value from a newer or broken file is automatic.
int ChosenLanguage(zb::World& world);
// Shows the kept choice (or the automatic language); a catalogue that cannot
// be read is logged once and English shown.
void ShowChosenLanguage(zb::World& world);
// Keeps `choice` and shows it at once.
void ChooseLanguage(zb::World& world, int choice);
