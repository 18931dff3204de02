/*
 * Builds a complete world in the Fixture constructor and wires its objects into a PandaManager, so
 * that tests can drive that controller with a pointer and read the results back. Build creates the
 * manager first, because each button made later names it as its target, and it creates a slot
 * before the piece that points to it. Small makers add single components, and Tool, Slot, Piece
 * and Board combine them into working props. The Reach methods then skip ahead to a later phase by
 * setting positions, colliders and lists directly, each one starting from the state of the one
 * before. Tests share the scene through the manager pointer and the raw object pointers kept in
 * the fixture.
 */
#pragma once
// A small treatment scene built in code for the phases after the pliers: the
// controller with every reference it reads, one patient, the tray stage, the
// pin and its dirt, the scanner, two cracks with their puzzle boards, the
// mouth interior and the syringe. Geometry is chosen so that each target can
// be reached with a short drag; positions are world units.
#include "gameplay/collision_teeth.h"
#include "gameplay/drag_teeth.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/physics2d/collider.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_loader.h"
#include "services/my_button.h"
#include "treatment_driver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace treatment {

// Whole frames of 1/60 s in `seconds`.
constexpr int Frames(double seconds) {
    // Adding a half before the cast rounds to the nearest frame, so a product that lands just
    // under a whole number does not lose one: 0.2 gives 12 and 0.5 gives 30. This holds for zero
    // and positive times only, because the cast cuts towards zero.
    return static_cast<int>(seconds * 60 + 0.5);
}

using zb::Object;
using zb::Vec3;

// The seed and build list go to the world before it exists, while the crack positions and the germ
// count are read later by Build. The crack positions are local to the open mouth, which stands at
// the origin.
struct FixtureOptions {
    Vec3 crack1{-1.2f, -0.4f, 0};
    Vec3 crack2{1.2f, -0.4f, 0};
    // Germs are laid out from x = -3 in steps of 1.5, so four of them stand at -3, -1.5, 0 and
    // 1.5.
    int germs = 4;
    uint64_t seed = 1;
    std::vector<std::string> buildList;
};

// All members are public so that a test can rearrange the finished scene before it acts.
class Fixture : public Driver {
public:
    // Where the tools rest once they have come in.
    static constexpr Vec3 kPinRest = layout::kPinRest;
    // Taken from the layout header instead of being typed again, so a change there moves the
    // fixture with it.
    static constexpr Vec3 kScannerRest = layout::kScannerRest;
    static constexpr Vec3 kInjectionRest = layout::kInjectionRest;
    // Working points relative to each tool's centre.
    static constexpr Vec3 kPinTip{-1.5f, 0.1f, 0};
    static constexpr Vec3 kScannerHead{-1.06f, 0.04f, 0};
    // These offsets are local to the tool, so the centre must go to the target minus the offset.
    // To bring this point onto (0, 0), the centre goes to (1.44, 0).
    static constexpr Vec3 kNeedle{-1.44f, 0, 0};

    // The order matters: the base makes the world, the null member initialisers run next, and only
    // then may the body load the audio prefab and let Build fill the pointers.
    explicit Fixture(FixtureOptions o = {}) : Driver(WorldOptions(o)) {
        zb::SceneLoader::LoadFile(t.w(), std::string(ZB_CONTENT_DIR) +
                                             "/scenes/prefabs/audio_manager.json");
        Build(o);
    }

    // Static because it runs as an argument of the base constructor, before any member of Fixture
    // exists.
    static zbtest::TestWorldOptions WorldOptions(const FixtureOptions& o) {
        zbtest::TestWorldOptions w;
        w.seed = o.seed;
        w.buildList = o.buildList;
        return w;
    }

    // ------------------------------------------------------------ building

    Object& Make(const std::string& name, Object* parent = nullptr, Vec3 at = {}) {
        // The position is local, so it equals the world position only for an object without a
        // parent or with its parents at the origin.
        Object& o = t.w().CreateObject(name, parent);
        o.SetLocalPosition(at);
        return o;
    }
    static zb::SpriteRenderer& Sprite(Object& o, int order, bool on = true) {
        auto& s = o.AddComponent<zb::SpriteRenderer>();
        s.sortingOrder = order;
        s.SetEnabled(on);
        return s;
    }
    static zb::BoxCollider2D& Box(Object& o, float wx, float hy, bool on = true) {
        auto& b = o.AddComponent<zb::BoxCollider2D>();
        b.size = {wx, hy};
        b.SetEnabled(on);
        return b;
    }
    static zb::Animator& Anim(Object& o, bool on = true) {
        auto& a = o.AddComponent<zb::Animator>();
        a.SetEnabled(on);
        return a;
    }
    // The method is bound by its name as text, so renaming a handler in the controller calls for
    // the same change here, and the compiler will not point it out. managerObject must be set
    // before the first call. The default of -1 marks a button without an index; germs pass their
    // own.
    MyButton& Button(Object& o, const std::string& method, int param = -1) {
        auto& b = o.AddComponent<MyButton>();
        b.targetObject = managerObject;
        b.methodName = method;
        b.parameterInt = param;
        return b;
    }
    // A tool with its sprite, collider, idle animator and contact area.
    Object& Tool(const std::string& name, Vec3 at, float wx, float hy, Vec3 tip) {
        // The contact area is created straight away so that it is child 0 of the tool. Build
        // fetches it with GetChild(0), so further children, such as the syringe's plunger, have to
        // be added after this returns. As a child it moves along with the tool.
        Object& o = Make(name, nullptr, at);
        Sprite(o, 12);
        Box(o, wx, hy);
        Anim(o);
        Box(Make(name + " tip", &o, tip), 0.3f, 0.3f);
        return o;
    }
    // The slot may be null, which gives a piece that can be dragged but has no place of its own.
    Drag_Teeth& Piece(Object& o, ItemType type, ItemWorking working, Object* slot) {
        auto& d = o.AddComponent<Drag_Teeth>();
        d.itemType = type;
        d.itemWorking = working;
        d.myMainObj = slot;
        return d;
    }
    // Sprite, collider and animator all start switched off. They come on while the matching piece
    // is held, so an idle slot neither shows its hint nor takes a piece.
    Object& Slot(const std::string& name, Object* parent, Vec3 at, ItemType type, int order) {
        Object& s = Make(name, parent, at);
        Sprite(s, order, false);
        Box(s, 0.6f, 0.6f, false);
        Anim(s, false);
        s.AddComponent<Collision_Teeth>().itemType = type;
        return s;
    }

    void Build(const FixtureOptions& o) {
        managerObject = &Make("pandaManager");
        m = &managerObject->AddComponent<PandaManager>();

        // The patient: the body's children 3 and 4 at start become 2 and 3
        // once the set-up has moved child 0 out.
        patient = &Make("Panda");
        body = &Make("body", patient);
        for (const char* n : {"head top", "ears", "eyes", "cheeks", "closed mouth"})
            Make(n, body);
        // The pointers are taken while the original child order still stands. They go on naming
        // the same objects after the set-up has shifted the indices.
        cheeks = body->GetChild(3);
        closedMouth = body->GetChild(4);
        Sprite(*closedMouth, 5).color.a = 0;
        closedMouth->SetActive(false);
        m->Animals = {patient};

        m->openMouth = &Make("openMouth");
        // Starts far to the left; the end of the tray stage brings it in to x = -7.62, together
        // with the pin button that hangs on it.
        m->grid = &Make("grid", nullptr, {-16.48f, 0, 0});
        m->pinGrid = &Make("pinGrid", m->grid, {0, -1.95f, 0});
        // Half transparent with its collider and animator off, so a test can tell when the button
        // fades in and becomes live.
        Sprite(*m->pinGrid, 5).color.a = 0.5f;
        Box(*m->pinGrid, 1.4f, 1.4f, false);
        Anim(*m->pinGrid, false);
        Button(*m->pinGrid, "PinPressed");
        m->gridBrush = &Make("gridBrush", m->grid);
        m->plierGrid = &Make("plierGrid", m->grid);

        // Tools of the first phases, out of view and closed.
        m->paste = &Tool("Toothpaste", {-20, 8, 0}, 2.4f, 0.9f, {-1.16f, 0, 0});
        m->pasteColl = m->paste->GetChild(0);
        m->brush = &Tool("Brush", {-20, 6, 0}, 3.8f, 0.9f, {-1.27f, 0.16f, 0});
        m->brushColl = m->brush->GetChild(0);
        m->plier = &Tool("Plier", {-20, 4, 0}, 3, 0.7f, {-1.44f, 0, 0});
        m->plierColl = m->plier->GetChild(0);
        for (Object* tool : {m->paste, m->brush, m->plier})
            Close(tool);
        // An empty holder: this scene has no damaged teeth, since it begins after they have been
        // pulled.
        m->pilerTeeths = &Make("pilerTeeths");
        for (const char* n : {"indicator", "pasteCream", "mouthColl", "backBrush", "frontBrush",
                              "upperIndi", "arrowIndi", "injecBottle", "endParticles", "setBtn"}) {
            // These objects need no parts, only a name and an active flag. The two exceptions
            // below start active and the other eight start hidden; the lookups after the loop then
            // hand each one to the controller.
            Object& x = Make(n);
            x.SetActive(std::string(n) == "frontBrush" || std::string(n) == "setBtn");
        }
        m->indicator = t.w().Find("indicator");
        m->pasteCream = t.w().Find("pasteCream");
        m->mouthColl = t.w().Find("mouthColl");
        m->backBrush = t.w().Find("backBrush");
        m->frontBrush = t.w().Find("frontBrush");
        m->upperIndi = t.w().Find("upperIndi");
        m->arrowIndi = t.w().Find("arrowIndi");
        m->injecBottle = t.w().Find("injecBottle");
        m->endParticles = t.w().Find("endParticles");
        m->setBtn = t.w().Find("setBtn");
        Object& effects = Make("effects");
        m->brushParticles = &Make("brushParticles", &effects).AddComponent<zb::ParticleSystem>();
        m->bubbles = &Make("bubbles", &effects).AddComponent<zb::ParticleSystem>();
        m->greenParticle = &Make("greenParticle", &effects).AddComponent<zb::ParticleSystem>();
        m->injectParticles = &Make("injectParticles", &effects).AddComponent<zb::ParticleSystem>();

        // Tray stage: the gaps in the mouth, the tray in view with its teeth.
        gap1 = &Slot("gap 1", m->openMouth, {-1.22f, 0.38f, 0}, ItemType::teeth, 8);
        gap2 = &Slot("gap 2", m->openMouth, {1.22f, 0.38f, 0}, ItemType::teeth, 8);
        // The tray stands at (5, 1.5) and its inner holder adds no offset, so the two teeth lie at
        // (5, 2.5) and (5, 0.5) in the world, well to the right of their gaps.
        m->Tray = &Make("Tray", nullptr, {5, 1.5f, 0});
        m->trayColl = &Make("trayColl", m->Tray);
        trayTooth1 = &TrayTooth("tray tooth 1", {0, 1, 0}, gap1);
        trayTooth2 = &TrayTooth("tray tooth 2", {0, -1, 0}, gap2);

        // Pin and dirt.
        m->pin = &Tool("Pin", kPinRest, 3.2f, 0.4f, kPinTip);
        m->pinColl = m->pin->GetChild(0);
        // Three patches in a row at x = -1.5, 0 and 1.5.
        for (int i = 0; i < 3; ++i) {
            Object& d = Make("green dirt " + std::to_string(i), m->openMouth,
                             {-1.5f + 1.5f * static_cast<float>(i), 1.6f, 0});
            Sprite(d, 9);
            Box(d, 0.7f, 0.55f);
            Anim(d, false);
            m->greenDirt.push_back(&d);
        }

        // Scanner, cracks and their boards.
        m->scanner = &Tool("scanar", {16.75f, -2.59f, 0}, 2.8f, 1.1f, kScannerHead);
        m->scannerColl = m->scanner->GetChild(0);
        // One pass fills both lists, so the crack and the board with the same index belong
        // together. Code that removes an entry from one list must remove it from the other as
        // well.
        for (int i = 0; i < 2; ++i) {
            Object& c =
                Make("Crack " + std::to_string(i + 1), m->openMouth, i == 0 ? o.crack1 : o.crack2);
            Sprite(c, 9);
            Box(c, 0.5f, 0.6f);
            // The marker has to stay child 0 of its crack, because the tests reach it by that
            // index.
            Make("marker", &c).SetActive(false);
            m->cracks.push_back(&c);
            m->teethPuzzle.push_back(&Board("Puzzle " + std::to_string(i + 1)));
        }

        // Mouth interior, germs and pimples; the syringe.
        m->mouthInterior = &Make("mouthInterior");
        for (int i = 0; i < o.germs; ++i) {
            Object& g = Make("germ " + std::to_string(i), m->mouthInterior,
                             {-3 + 1.5f * static_cast<float>(i), 2, 0});
            Sprite(g, 30);
            Box(g, 1.1f, 1.1f);
            Anim(g);
            // The germ's index travels as the button's parameter and matches its place in
            // interiorGerms.
            Button(g, "MouthInteriorGerms", i);
            m->interiorGerms.push_back(&g);
        }
        for (int i = 0; i < 2; ++i) {
            Object& p = Make("pimple " + std::to_string(i), m->mouthInterior,
                             {-1.5f + 3 * static_cast<float>(i), -1, 0});
            Sprite(p, 30);
            Box(p, 0.7f, 0.5f);
            Anim(p, false);
            m->pimples.push_back(&p);
        }
        // Hidden only after its germs and pimples are in place; one call on the parent takes them
        // all out of the scene.
        m->mouthInterior->SetActive(false);
        m->openMouthBtn = &Make("openMouthBtn", nullptr, {-6, 3, 0});
        Sprite(*m->openMouthBtn, 40);
        // The collider stays off until the last crack is done, so an early press on the button
        // finds nothing.
        Box(*m->openMouthBtn, 1.4f, 1.4f, false);
        Button(*m->openMouthBtn, "MouthInteriorPressed");
        m->indiMouth = &Make("indiMouth", m->openMouthBtn);
        m->indiMouth->SetActive(false);

        m->injection = &Tool("Injection", {20.37f, -1.16f, 0}, 3, 0.8f, kNeedle);
        m->injecColl = m->injection->GetChild(0);
        // Added after Tool has made the contact area, which keeps that area as child 0. The
        // plunger is a separate button whose collider starts off.
        plunger = &Make("plunger", m->injection, {1.7f, 0, 0});
        Sprite(*plunger, 13);
        Box(*plunger, 1.6f, 0.5f, false);
        Button(*plunger, "InjectionPressed");
        m->InjecLiquid = &Make("liquid", m->injection, {0.28f, 0, 0});
        m->InjecLiquid->SetLocalScale({0, 0, 0});

        m->nextBtn = &Make("nextBtn", nullptr, {7, 4, 0});
        Sprite(*m->nextBtn, 50);
        Box(*m->nextBtn, 1.6f, 1.6f);
        Button(*m->nextBtn, "NextBtnPressed");
        m->nextBtn->SetActive(false);
    }

    // Switches off only the collider on the tool itself, not the one on its contact area. The
    // object must have a collider, since the result is used without a check.
    static void Close(Object* tool) { tool->GetComponent<zb::Collider2D>()->SetEnabled(false); }

    // The state each phase finds when the previous one has ended.
    void ReachScanner() {
        Close(m->pin);
        m->pin->SetPosition({15.31f, -2.64f, 0});
        m->greenDirt.clear();
        m->scanner->SetPosition(kScannerRest);
    }
    // The scanner is first put at its rest by ReachScanner and then sent back out of view, as
    // after the last crack.
    void ReachInterior() {
        ReachScanner();
        m->scanner->SetPosition({16.75f, -2.59f, 0});
        // Both lists are emptied together to keep their indices paired. The objects stay in the
        // world, and slots and pieces still point at them.
        m->cracks.clear();
        m->teethPuzzle.clear();
        m->openMouthBtn->GetComponent<zb::Collider2D>()->SetEnabled(true);
        m->indiMouth->SetActive(true);
    }
    void ReachInjection() {
        ReachInterior();
        m->mouthInterior->SetActive(true);
        Close(m->openMouthBtn);
        m->indiMouth->SetActive(false);
        for (Object* g : m->interiorGerms)
            Close(g);
        // Matches the default number of germs in FixtureOptions.
        m->interiorgermsCount = 4;
        m->injection->SetPosition(kInjectionRest);
    }

    // The tooth sorts at 30, above its gap at 8, so it is drawn over the mouth while it is loose.
    // The gap given here is the only one that accepts it.
    Object& TrayTooth(const std::string& name, Vec3 at, Object* gap) {
        Object& tooth = Make(name, m->trayColl, at);
        Sprite(tooth, 30);
        Box(tooth, 0.7f, 0.85f);
        Anim(tooth);
        tooth.AddComponent<zb::ClipPlayer>();
        Piece(tooth, ItemType::teeth, ItemWorking::teethCOll, gap);
        return tooth;
    }

    // A board: the five outlines of one tooth on the left, the five pieces
    // lying shrunk on the right.
    Object& Board(const std::string& name) {
        // Three outlines form the upper row and two the lower one, relative to the board's centre.
        // With the board at x = -3, the first outline stands at (-3.93, 0.52) in the world.
        static const Vec3 kOutline[5] = {{-0.93f, 0.52f, 0},
                                         {0, 0.47f, 0},
                                         {0.93f, 0.52f, 0},
                                         {-0.53f, -0.52f, 0},
                                         {0.53f, -0.52f, 0}};
        Object& board = Make(name, nullptr, {-3, 0, 0});
        for (int i = 0; i < 5; ++i) {
            Object& slot = Slot(name + " slot " + std::to_string(i + 1), &board, kOutline[i],
                                ItemType::puzzleTeeth, 20 + i);
            // The pieces form a column at x = 0 in the world, with y running from 1.6 down to -1.6
            // in steps of 0.8.
            Object& piece = Make(name + " piece " + std::to_string(i + 1), &board,
                                 {3, 1.6f - 0.8f * static_cast<float>(i), 0});
            piece.SetLocalScale({0.4f, 0.4f, 0.4f});
            Sprite(piece, 60);
            Box(piece, 1.2f, 1.2f);
            Anim(piece);
            piece.AddComponent<zb::ClipPlayer>();
            Piece(piece, ItemType::puzzleTeeth, ItemWorking::puzzleTeethColl, &slot);
            // Appended in the order in which boards are built, five entries a board. SlotOf and
            // PieceOf count on this, so the boards must be made in index order.
            slots.push_back(&slot);
            pieces.push_back(&piece);
        }
        board.SetActive(false);
        return board;
    }

    // The slot and piece i (0-4) of board b (0-1).
    Object* SlotOf(int b, int i) const { return slots[static_cast<size_t>(b * 5 + i)]; }
    // Piece 2 of board 1 is entry 1 * 5 + 2 = 7.
    Object* PieceOf(int b, int i) const { return pieces[static_cast<size_t>(b * 5 + i)]; }

    Object* managerObject = nullptr;
    PandaManager* m = nullptr;
    Object* patient = nullptr;
    Object* body = nullptr;
    Object* cheeks = nullptr;
    Object* closedMouth = nullptr;
    Object* gap1 = nullptr;
    Object* gap2 = nullptr;
    Object* trayTooth1 = nullptr;
    Object* trayTooth2 = nullptr;
    Object* plunger = nullptr;
    std::vector<Object*> slots, pieces;
};

} // namespace treatment
