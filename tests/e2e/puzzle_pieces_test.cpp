// The tooth puzzle's loose pieces as a small finger meets them, for every
// patient: the bot plays the treatment until a board opens, and at the frame
// before the first piece is pressed the test takes over the finger. Each
// waiting piece's touch area (its collider on the screen, as the snapshot
// draws it) is at least 80x80 px at 1360x768 and no two overlap; a press
// 30 px off a piece's centre, any way, picks that piece up.
#include "app/autoplay.h"
#include "app/headless.h"
#include "app/session.h"
#include "gameplay/drag_teeth.h"
#include "gameplay/panda_manager.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/snapshot.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using zb::Object;

constexpr float kFinger = 80; // px at 1360x768
constexpr float kOff = 30;

struct Offset {
    float dx, dy;
};
constexpr Offset kPresses[] = {{kOff, 0}, {-kOff, 0}, {0, kOff}, {0, -kOff}, {21, 21}};

// The open board's pieces, once every one of them waits at home.
std::vector<Object*> WaitingPieces(PandaManager& m) {
    for (Object* board : m.teethPuzzle) {
        if (!board || !board->activeInHierarchy()) continue;
        std::vector<Object*> pieces;
        for (int i = 0; i < board->childCount(); ++i) {
            Object* o = board->GetChild(i);
            auto* d = o->GetComponent<Drag_Teeth>();
            if (!d) continue;
            if (!d->stop || d->positionSet) return {};
            pieces.push_back(o);
        }
        return pieces;
    }
    return {};
}

class FirstBoard : public app::Driver {
public:
    FirstBoard(const app::Options& o, const std::string& patient, int& frames, bool& reached)
        : bot_(app::MakeAutoplay(o)), patient_(patient), frames_(frames), reached_(reached) {}

    void BeforeFrame(app::Session& s) override {
        if (finished_) return;
        frames_ = s.frame();
        auto* m = s.world().FindComponent<PandaManager>();
        if (pieces_.empty() && m) {
            pieces_ = WaitingPieces(*m);
            if (!pieces_.empty()) {
                reached_ = true;
                CheckAreas(s.world());
            }
        }
        if (pieces_.empty()) {
            bot_->BeforeFrame(s);
            return;
        }
        Press(s);
    }
    bool done() const override { return finished_; }

private:
    void CheckAreas(zb::World& w) {
        SCOPED_TRACE(patient_);
        for (Object* p : pieces_) {
            boxes_.push_back(*zb::ScreenBoxOf(w, *p));
            const zb::ScreenBox& b = boxes_.back();
            EXPECT_GE(b.x1 - b.x0, kFinger) << p->Path();
            EXPECT_GE(b.y1 - b.y0, kFinger) << p->Path();
        }
        for (size_t i = 0; i < boxes_.size(); ++i)
            for (size_t j = i + 1; j < boxes_.size(); ++j) {
                const zb::ScreenBox &a = boxes_[i], &b = boxes_[j];
                const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
                EXPECT_FALSE(overlap) << pieces_[i]->Path() << " and " << pieces_[j]->Path();
            }
    }

    // One press a piece and offset: down, a frame to take it, up, and time
    // for the piece to glide home and shrink back.
    void Press(app::Session& s) {
        constexpr int kEach = 50;
        const size_t n = sizeof kPresses / sizeof kPresses[0];
        const size_t k = static_cast<size_t>(step_ / kEach);
        if (k >= pieces_.size() * n) {
            finished_ = true;
            return;
        }
        const size_t piece = k / n;
        const Offset off = kPresses[k % n];
        const zb::ScreenBox& b = boxes_[piece];
        const float x = (b.x0 + b.x1) / 2 + off.dx, y = (b.y0 + b.y1) / 2 + off.dy;
        const int at = step_++ % kEach;
        if (at == 0) s.Feed({zb::InputEvent::Type::Down, x, y});
        if (at == 2) {
            auto* d = pieces_[piece]->GetComponent<Drag_Teeth>();
            EXPECT_TRUE(d && !d->stop)
                << patient_ << ": " << pieces_[piece]->Path() << " not taken by a press " << off.dx
                << ", " << off.dy << " px off its centre";
            s.Feed({zb::InputEvent::Type::Up, x, y});
        }
    }

    std::unique_ptr<app::Driver> bot_;
    std::string patient_;
    std::vector<Object*> pieces_;
    std::vector<zb::ScreenBox> boxes_;
    int& frames_;
    bool& reached_;
    int step_ = 0;
    bool finished_ = false;
};

TEST(PuzzlePieces, EveryPatientsWaitingPiecesAreFingerSizedApartAndTakenOffCentre) {
    const std::vector<std::string> patients = {"panda", "tiger", "hippo", "bunny"};
    for (size_t i = 0; i < patients.size(); ++i) {
        SCOPED_TRACE(patients[i]);
        zbtest::TempDir dir("puzzle_pieces");
        app::Options o;
        o.headless = true;
        o.offline = true;
        o.startScene = 3;
        o.animal = static_cast<int>(i);
        o.content = zbtest::BuildTreeContent();
        o.dataDir = dir / "data";
        o.maxSeconds = 600;
        int frames = 0;
        bool reached = false;
        app::RunHeadless(o, [&](app::Session& s) {
            s.AddDriver(std::make_unique<FirstBoard>(o, patients[i], frames, reached));
        });
        EXPECT_TRUE(reached) << "no board opened in " << frames << " frames";
    }
}

} // namespace
