// The language a family reads, as the system, the browser or the command
// line asks for it, seen from outside through the trace's text snapshot; and
// the system's own texts (log lines, analytics, sounds, preference keys,
// object names) the same in every language.
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// `zunderbay args...` with the locale variables cleared and then `env` set.
int RunWithLocale(const std::string& env, const std::vector<std::string>& args,
                  const std::string& log) {
    std::string cmd =
        "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + env + " '" + ZB_GAME_BINARY "'";
    for (const auto& a : args)
        cmd += " '" + a + "'";
    cmd += " >'" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The words of the first snapshot's object at `path`.
std::string TextAt(const std::vector<nlohmann::json>& lines, const std::string& path) {
    for (const nlohmann::json& l : lines)
        if (l.value("kind", "") == "object" && l.value("path", "") == path && l["text"].is_string())
            return l["text"];
    return "(no such label)";
}

const char* const kConsentTitle = "PopupCanvas/ConsentPanel/ConsentTitle";

TEST(Languages, TheSystemTheBrowserOrTheCommandLineChooseTheFirstPanelsLanguage) {
    struct Case {
        const char* env;
        std::vector<std::string> args;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"LANG=de_DE.UTF-8", {}, "Werbung hält dieses\nSpiel kostenlos."},
        {"LANG=C", {"--lang", "fr"}, "La pub permet à ce jeu\nde rester gratuit."},
        {"LANG=de_DE.UTF-8", {"--lang", "fr_CH"}, "La pub permet à ce jeu\nde rester gratuit."},
        {"LANGUAGE=ru:de LANG=en_US.UTF-8", {}, "Реклама помогает игре\nоставаться бесплатной."},
        {"LC_ALL=pt_BR.UTF-8 LANG=de_DE.UTF-8", {}, "Os anúncios mantêm\neste jogo grátis."},
        {"LC_MESSAGES=pl_PL.UTF-8", {}, "Reklamy sprawiają, że\nta gra jest darmowa."},
        {"LANG=xx_YY.UTF-8", {}, "Ads help keep\nthis game free."},
        {"LANGUAGE=de LANG=C", {}, "Ads help keep\nthis game free."},
        {"", {}, "Ads help keep\nthis game free."},
    };
    zbtest::TempDir dir("languages");
    int n = 0;
    for (const Case& c : cases) {
        const std::string run = std::to_string(n++);
        std::vector<std::string> args = {"--headless", "--offline",           "--max-seconds",
                                         "0.2",        "--data-dir",          dir / run,
                                         "--trace",    dir / (run + ".trace")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string log = dir / (run + ".log");
        ASSERT_EQ(RunWithLocale(c.env, args, log), 0) << c.env << "\n" << zbtest::ReadFile(log);
        EXPECT_EQ(TextAt(zbtest::ReadJsonLines(dir / (run + ".trace")), kConsentTitle), c.title)
            << c.env;
        // Whatever the system asks for, a language the game lacks is no error.
        EXPECT_EQ(zbtest::ReadFile(log), "") << c.env;
    }
}

TEST(Languages, AnUnknownLanguageOnTheCommandLineIsABadArgument) {
    zbtest::TempDir dir("lang_arg");
    const std::string log = dir / "log";
    EXPECT_EQ(RunWithLocale("", {"--headless", "--lang", "xx"}, log), 2);
    EXPECT_NE(zbtest::ReadFile(log).find("--lang: 'xx' is not one of the game's languages"),
              std::string::npos)
        << zbtest::ReadFile(log);
}

// The same self-played run in English and in Russian: every line of the
// trace is the same, but for the words the labels show.
TEST(Languages, TheSystemsOwnTextsStayEnglish) {
    zbtest::TempDir dir("system_texts");
    std::vector<std::vector<nlohmann::json>> traces;
    for (const char* lang : {"en", "ru"}) {
        const std::string run = lang;
        const std::string log = dir / (run + ".log");
        ASSERT_EQ(RunWithLocale("",
                                {"--headless", "--autoplay", "--max-seconds", "60", "--lang", lang,
                                 "--data-dir", dir / run, "--trace", dir / (run + ".trace"),
                                 "--snapshot-at", "600"},
                                log),
                  0)
            << zbtest::ReadFile(log);
        traces.push_back(zbtest::ReadJsonLines(dir / (run + ".trace")));
    }
    ASSERT_EQ(traces[0].size(), traces[1].size());
    size_t translated = 0;
    for (size_t i = 0; i < traces[0].size(); ++i) {
        nlohmann::json en = traces[0][i], ru = traces[1][i];
        if (en.value("kind", "") == "object" && en["text"] != ru["text"]) {
            ++translated;
            en.erase("text");
            ru.erase("text");
        }
        ASSERT_EQ(en, ru) << "line " << i;
    }
    EXPECT_GT(translated, 0u) << "the labels showed Russian";
}

} // namespace
