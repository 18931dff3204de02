// The parents' corner in a real session of the game: the language chosen
// there shows at once and is kept; the reminder takes only its four
// choices; deleting the game's data leaves none of it on the device, and the
// game starts again as on its first start.
#include "app/session.h"
#include "menus/languages.h"
#include "menus/parents_corner.h"
#include "menus/play_time_reminder.h"
#include "platform/core/object.h"
#include "platform/render/text.h"
#include "platform/sdk/analytics_backend.h"
#include "platform/services/prefs.h"
#include "platform/text/texts.h"
#include "support/helpers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs a headless, offline session on the given data directory for 180 frames of 1/60 s, three
// seconds of game time, so that the start-up is over when the caller gets it. Files the session
// should find must be in the directory before the call. Returns null when the session can't be
// created, so callers assert on the result before using it.
std::unique_ptr<app::Session> Start(const std::string& dataDir) {
    app::Options o;
    o.headless = true;
    o.offline = true;
    o.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
    o.dataDir = dataDir;
    std::string error;
    auto s = app::Session::Create(o, {}, error);
    EXPECT_TRUE(s) << error;
    // The expectation above only records a failure and carries on, so a null session has to be
    // kept out of the frame loop here.
    if (s)
        for (int i = 0; i < 180; ++i)
            s->Frame(1.0 / 60);
    return s;
}

// False for a missing object as well as for one that is switched off itself or through a parent,
// so a mistyped path would satisfy an EXPECT_FALSE.
bool Active(app::Session& s, const std::string& path) {
    zb::Object* o = s.world().Find(path);
    return o && o->activeInHierarchy();
}

TEST(ParentsCorner, TheLanguageShowsAtOnceAndIsKept) {
    zbtest::TempDir dir("corner_language");
    {
        std::ofstream(dir / "settings.json") << R"({"parentalGate": false})";
        std::ofstream(dir / "prefs.json") << R"({"AdsPopUp": 1, "ConsentSet": 1})";
    }
    const int german = 2;
    // The stored language number counts from one, with the automatic choice before the first
    // entry: 2 means GameLanguages()[1]. This stops the test early if the list is reordered.
    ASSERT_STREQ(GameLanguages()[german - 1].code, "de");
    {
        auto s = Start(dir.path.string());
        ASSERT_TRUE(s);
        auto* corner = s->world().FindComponent<ParentsCorner>();
        ASSERT_TRUE(corner);
        corner->Open();
        s->Frame(1.0 / 60);
        ASSERT_TRUE(Active(*s, "ParentsCornerCanvas/ParentsCorner"));
        EXPECT_EQ(corner->languageName->text, "Automatic");
        corner->NextLanguage(); // English
        corner->NextLanguage(); // German
        EXPECT_EQ(s->world().texts().language(), "de");
        EXPECT_EQ(corner->languageName->text, "Deutsch");
        EXPECT_FALSE(corner->languageName->translate) << "a language's own name";
        EXPECT_EQ(s->world().prefs().GetInt(kLanguageKey), german);
        // One step on to French and one back, so German is again the choice that the second
        // session has to find.
        corner->NextLanguage();
        EXPECT_EQ(s->world().texts().language(), "fr");
        corner->PreviousLanguage();
        // Only 30 is a choice. 7 and 44 must leave it as it is, and 44 shows that a near miss is
        // not rounded to 45.
        for (int minutes : {30, 7, 44})
            corner->Reminder(minutes);
        EXPECT_EQ(PlayTimeReminder::ReminderMinutes(s->world()), 30) << "only off, 15, 30 or 45";
        corner->Close();
        EXPECT_FALSE(Active(*s, "ParentsCornerCanvas/ParentsCorner"));
        // The first session is finished and destroyed with this block before another one opens the
        // same directory.
        s->Finish();
    }
    auto again = Start(dir.path.string());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->world().texts().language(), "de") << "kept for the next start";
}

TEST(ParentsCorner, DeletingTheDataStartsTheGameAsNew) {
    zbtest::TempDir dir("corner_delete");
    {
        std::ofstream(dir / "settings.json") << R"({"parentalGate": false})";
        std::ofstream(dir / "prefs.json")
            << R"({"AdsPopUp": 1, "ConsentSet": 1, "IsWeRated": 1, "Language": 2, "PlayTimeReminder": 30})";
        // A directory with a file in it, so the deletion has to remove the contents too.
        fs::create_directories(dir.path / "cache");
        std::ofstream(dir / "cache/sprite.png") << "drawn";
    }
    auto s = Start(dir.path.string());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->world().texts().language(), "de");
    EXPECT_FALSE(Active(*s, "PopupCanvas/ConsentPanel"));
    // Puts the events on disk first. Without a file here, the later check that it is gone would
    // prove nothing.
    s->world().analytics().Flush();
    ASSERT_TRUE(fs::exists(dir.path / "analytics.jsonl"));
    auto* corner = s->world().FindComponent<ParentsCorner>();
    ASSERT_TRUE(corner);
    corner->Open();
    corner->AskDelete();
    EXPECT_TRUE(Active(*s, "ParentsCornerCanvas/ConfirmDelete"));
    corner->CancelDelete();
    EXPECT_TRUE(fs::exists(dir.path / "prefs.json")) << "cancelled: nothing deleted";
    corner->AskDelete();
    corner->ConfirmDelete();
    // Checked with no frame in between: the files must be gone when ConfirmDelete returns, before
    // the restarted game can write new ones.
    for (const char* gone : {"prefs.json", "analytics.jsonl", "cache"})
        EXPECT_FALSE(fs::exists(dir.path / gone)) << gone;
    EXPECT_TRUE(fs::exists(dir.path / "settings.json")) << "the developer's settings stay";
    EXPECT_EQ(s->world().texts().language(), "en") << "the automatic language again";

    for (int i = 0; i < 60; ++i)
        s->Frame(1.0 / 60);
    // A first start: the privacy notice and the consent question.
    EXPECT_TRUE(Active(*s, "PopupCanvas/PrivacyPolicyPanel"));
    EXPECT_TRUE(Active(*s, "PopupCanvas/ConsentPanel"));
    // These are the values in memory. Deleting prefs.json alone would leave the old ones here.
    const auto& kept = s->world().prefs().values();
    for (const char* old : {"ConsentSet", "IsWeRated", "Language", "PlayTimeReminder"})
        EXPECT_FALSE(kept.count(old)) << old;
    s->Finish();
    // The old file was deleted above, so whatever is read here was written after the deletion, by
    // the game's new first start.
    const std::string events = zbtest::ReadFile(dir / "analytics.jsonl");
    EXPECT_NE(events.find("First Time Enter in Game"), std::string::npos) << events;
}

} // namespace
