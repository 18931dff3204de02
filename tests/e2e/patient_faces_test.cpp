// The patient's face, watched frame by frame through whole treatments the
// bot plays, for every patient: what is drawn of it (blinks, a wince while a
// tooth is pulled and while the medicine goes in, laughing eyes when a phase
// ends, the mouth opened wide around its inside, the big smile at the end
// with its clean, shining teeth),
// and that the face changes nothing but what is drawn.
#include "app/autoplay.h"
#include "app/headless.h"
#include "gameplay/face.h"
#include "gameplay/panda_manager.h"
#include "menus/selection_manager.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/draw_list.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using zb::Object;

struct Seen {
    int frames = 0, blinks = 0, winces = 0, phaseEnds = 0, laughs = 0;
    int pulls = 0, injections = 0; // how many winces began while each hurt
    bool smiledAtTheEnd = false;
    std::vector<std::string> faults;
};

// True when a damaged tooth is in the pliers' grip, or a pimple on the list
// is shrinking under the needle.
bool Hurts(const PandaManager& m, bool& pulling) {
    pulling = false;
    for (Object* tooth : m.damagedTeeths)
        if (tooth->parent() == m.plier) return pulling = true;
    for (Object* pimple : m.pimples)
        if (pimple->localScale().x < 1) return true;
    return false;
}

class FaceWatcher : public app::Driver {
public:
    explicit FaceWatcher(Seen& seen) : seen_(seen) {}

    // Before each frame: what the last one drew.
    void BeforeFrame(app::Session& session) override {
        zb::World& w = session.world();
        auto* m = w.FindComponent<PandaManager>();
        if (!m || session.frame() == 0) return;
        const std::string p = m->Animals[GameState::Of(w).selectedAnimal]->name();
        zb::BuildDrawList(w, list_);
        std::set<std::string> drawn;
        for (const zb::DrawItem& item : list_.items)
            drawn.insert(std::string(item.name));
        auto shows = [&](const char* look) { return drawn.count(p + look) > 0; };
        const bool blink = shows("_eyes_closed.svg"), wince = shows("_eyes_wince.svg"),
                   happy = shows("_eyes_happy.svg");
        const std::string at =
            "frame " + std::to_string(session.frame() - 1) + " (" + m->phase() + "): ";
        ++seen_.frames;

        if (blink + wince + happy > 1) Fault(at + "two looks of the eyes at once");
        bool pulling = false;
        const bool hurts = Hurts(*m, pulling);
        if (wince != hurts) Fault(at + (hurts ? "no wince while it hurts" : "a wince for nothing"));
        if (wince && !wince_) {
            ++seen_.winces;
            ++(pulling ? seen_.pulls : seen_.injections);
        }
        seen_.blinks += blink && !blink_;

        // A phase ends when the treatment moves on to a later row of another
        // phase; the eyes laugh then (by the next frame: a row may end in the
        // frame's removals, after the face has looked).
        const PandaTool* row = m->CurrentRow();
        const int index = static_cast<int>(row - m->tools.data());
        const bool ended =
            row_ >= 0 && index > row_ && std::strcmp(row->phase, m->tools[row_].phase) != 0;
        row_ = index;
        seen_.phaseEnds += ended;
        bool closedNow = false;
        for (Object* part : m->Animals[GameState::Of(w).selectedAnimal]->GetChild(0)->children())
            closedNow = closedNow || (part->name() == "closed mouth" && part->activeInHierarchy());
        if (happy && !happy_) {
            ++seen_.laughs;
            if (!ended && !endedBefore_ && !(closedNow && !closed_))
                Fault(at + "the eyes laugh for nothing");
        }
        if (endedBefore_ && !happy && !hurts) Fault(at + "no laugh when a phase ended");
        endedBefore_ = ended && !happy && !hurts;

        // The mouth opened wide exactly while its inside shows.
        if (shows("_mouth_wide.svg") != m->mouthInterior->activeInHierarchy())
            Fault(at + "the wide mouth and the inside of the mouth disagree");
        // The big smile, from the first frame of the closed mouth to the end.
        if (closedNow && !shows("_mouth_grin.svg")) Fault(at + "a closed mouth with no smile");
        if (!closedNow && shows("_mouth_grin.svg")) Fault(at + "a smile before the end");
        // The payoff: the smile shows the clean teeth, and they shine.
        const bool teeth = drawn.count("smile_teeth.svg") > 0;
        if (closedNow && !(teeth && drawn.count("particle_spark.svg")))
            Fault(at + "a big smile without its shining teeth");
        if (!closedNow && teeth) Fault(at + "the smile's teeth before the end");
        if (closedNow && !closed_) seen_.smiledAtTheEnd = happy;
        closed_ = closedNow;
        blink_ = blink;
        wince_ = wince;
        happy_ = happy;
    }

private:
    void Fault(const std::string& what) {
        if (seen_.faults.size() < 10) seen_.faults.push_back(what);
    }

    Seen& seen_;
    zb::DrawList list_;
    int row_ = -1;
    bool blink_ = false, wince_ = false, happy_ = false, closed_ = false, endedBefore_ = false;
};

// Switches every face off before the first frame.
class NoFaces : public app::Driver {
public:
    void BeforeFrame(app::Session& session) override {
        for (Face* face : session.world().FindComponents<Face>())
            face->SetEnabled(false);
    }
};

app::Options Treatment(int animal, const std::string& dir, const std::string& trace) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.offline = true;
    o.animal = animal;
    o.startScene = 3;
    o.seed = 5;
    o.content = zbtest::BuildTreeContent();
    o.dataDir = dir;
    o.traceFile = trace;
    o.maxSeconds = 600;
    return o;
}

// Every line of a trace but the object snapshots.
std::vector<std::string> Effects(const std::string& trace) {
    std::vector<std::string> out;
    for (const auto& line : zbtest::ReadJsonLines(trace))
        if (line["kind"] != "object") out.push_back(line.dump());
    return out;
}

class PatientFaces : public ::testing::TestWithParam<int> {};

TEST_P(PatientFaces, ReactToTheTreatmentAndChangeNothingButWhatIsDrawn) {
    const int animal = GetParam();
    zbtest::TempDir dir("faces_" + std::to_string(animal));
    Seen seen;
    ASSERT_EQ(app::RunHeadless(
                  Treatment(animal, dir / "a", dir / "faces.jsonl"),
                  [&seen](app::Session& s) { s.AddDriver(std::make_unique<FaceWatcher>(seen)); }),
              0);
    for (const std::string& fault : seen.faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(seen.pulls, 2) << "a wince for each tooth pulled";
    EXPECT_EQ(seen.injections, 2) << "a wince for each pimple";
    // Growth, brushing, pliers, new teeth, pin, two boards mended, the
    // scanner's last crack, germs, injection. (The scanner's end follows
    // the last board's within a laugh.)
    EXPECT_GE(seen.phaseEnds, 10);
    EXPECT_GE(seen.laughs, seen.phaseEnds) << "and once more with the big smile";
    EXPECT_TRUE(seen.smiledAtTheEnd) << "laughing eyes with the big smile";
    // A blink every 2 to 5 s while nothing else shows in the eyes.
    EXPECT_GT(seen.blinks, seen.frames / 60 / 8);

    ASSERT_EQ(app::RunHeadless(Treatment(animal, dir / "b", dir / "bare.jsonl"),
                               [](app::Session& s) { s.AddDriver(std::make_unique<NoFaces>()); }),
              0);
    const std::vector<std::string> faces = Effects(dir / "faces.jsonl"),
                                   bare = Effects(dir / "bare.jsonl");
    ASSERT_GT(faces.size(), 100u);
    EXPECT_EQ(faces.size(), bare.size());
    for (size_t i = 0; i < std::min(faces.size(), bare.size()); ++i)
        ASSERT_EQ(faces[i], bare[i]) << "line " << i << " of the trace";
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, PatientFaces, ::testing::Values(0, 1, 2, 3));

} // namespace
