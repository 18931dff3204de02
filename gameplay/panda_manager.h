#pragma once
// The treatment scene's controller: every reference to the scene's tools,
// buttons, hints and effects, the lists of what is still to be treated, the
// pointer and drag state, and the operations of every treatment phase. The
// phases never call each other; they chain through tween completions and
// timed calls. Each phase lives in its own source file:
//   panda_setup.cpp      start-up, DelaySound
//   panda_drag.cpp       the per-frame tool drag engine
//   panda_brush.cpp      toothpaste and brushing
//   panda_plier.cpp      plier extraction
//   panda_pin.cpp        pin and green dirt
//   panda_scanner.cpp    scanner and crack detection
//   panda_puzzle.cpp     opening a tooth puzzle board
//   panda_interior.cpp   mouth interior germs
//   panda_injection.cpp  injections
//   panda_completion.cpp closing the mouth, Next
// Scene object references are plain pointers: the scene owns the objects and
// they live exactly as long as this component.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace zb {
class Object;
class ParticleSystem;
class Registry;
class TweenRef;
} // namespace zb

class PandaManager : public zb::Component {
public:
    using Object = zb::Object;

    // Fields in declaration order.
    std::vector<Object*> Animals;
    Object* openMouth = nullptr;
    Object* grid = nullptr;
    Object* brush = nullptr;
    Object* brushColl = nullptr;
    Object* paste = nullptr;
    Object* pasteColl = nullptr;
    Object* gridBrush = nullptr;
    Object* indicator = nullptr;
    Object* pasteCream = nullptr;
    Object* mouthColl = nullptr;
    Object* backBrush = nullptr;
    Object* frontBrush = nullptr;
    Object* plierGrid = nullptr;
    Object* plier = nullptr;
    Object* pilerTeeths = nullptr;
    Object* plierColl = nullptr;
    Object* Tray = nullptr;
    Object* trayColl = nullptr;
    Object* pinGrid = nullptr;
    Object* pin = nullptr;
    Object* pinColl = nullptr;
    Object* scanner = nullptr;
    Object* scannerColl = nullptr;
    Object* mouthInterior = nullptr;
    Object* openMouthBtn = nullptr;
    Object* indiMouth = nullptr;
    Object* injection = nullptr;
    Object* injecColl = nullptr;
    Object* InjecLiquid = nullptr;
    Object* arrowIndi = nullptr;
    Object* upperIndi = nullptr;
    Object* nextBtn = nullptr;
    Object* setBtn = nullptr;
    Object* endParticles = nullptr;
    Object* injecBottle = nullptr;
    std::vector<Object*> interiorGerms;

private:
    zb::Vec3 offset{};
    zb::Vec3 curScreenPoint{};

public:
    zb::ParticleSystem* brushParticles = nullptr;
    zb::ParticleSystem* injectParticles = nullptr;
    zb::ParticleSystem* bubbles = nullptr;
    zb::ParticleSystem* greenParticle = nullptr;
    int randomDust = 0;
    int plierCount = 0;
    int greenCount = 0;
    int interiorgermsCount = 0;
    int randomTeeth = 0;
    int randomPlace = 0;
    int randomGerms = 0;
    int randomCracks = 0;
    int randomPimples = 0;
    std::vector<Object*> damagedTeeths;
    std::vector<Object*> placingPoints;
    std::vector<Object*> greenDirt;
    std::vector<Object*> teethPuzzle;
    std::vector<Object*> cracks;
    std::vector<Object*> pimples;
    std::vector<Object*> dust;

private:
    zb::Vec3 location{};
    zb::Vec3 my_pos{};
    Object* DragObject = nullptr;

public:
    // Life cycle.
    void Start() override;
    void Update() override;

    // Timed calls and taps (bound in the scene; no callers in code).
    void DelaySound();
    void Brush();
    void Plier();
    void PinPressed();
    void TeethPuzzleScene();
    void MouthInteriorPressed();
    void MouthInteriorGerms(int index);
    void InjectionPressed();
    void DelayInjection();
    void OpenMouthClose();
    void NextBtnPressed();

    // Read-only views of the drag state, for tests and tools.
    Object* dragObject() const { return DragObject; }
    const zb::Vec3& restPosition() const { return my_pos; }
    const zb::Vec3& pointerLocation() const { return location; }

    static void Register(zb::Registry& registry);

private:
    // The patient (Animals[selectedAnimal]) and its body (child 0).
    Object* Patient() const;
    Object* Body() const;

    // Contact tests run by the drag engine for the held tool.
    void ToothpasteContact();
    void BrushContact();
    void PlierContact();
    void PinContact();
    void ScannerContact();
    void InjectionContact();

    // ---- brushing and plier phases (panda_brush.cpp, panda_plier.cpp)
    void EndBrushing();
    void ExtractDamageTeeth1(Object& tooth);
    void ExtractDamageTeeth2(Object& tooth);
    // The patient flinches: the body turns through `angles` and back to rest.
    void ShakeBody(std::vector<float> angles);
    // Throws the tooth out of the mouth; returns the jump, whose end is the
    // end of the extraction.
    zb::TweenRef PullTooth(Object& tooth, const zb::Vec3& jumpTarget);
    void EndExtraction(Object& tooth);
    // Set while an extraction runs, from the hit to its end step: keeps a new
    // pick-up of the pliers from starting a second one.
    bool extracting_ = false;

    // ---- pin, scanner, puzzle, interior, injection (their own files)
    void ScrapeStep(Object& item, int step);
    void EndPinPhase();
    void CrackFound(Object& crack);
    void InjectionHopDone();
    void InjectionPlungerBack();
    // Set from the scanner's hit until its snap ends: a new pick-up of the
    // scanner in that window must not find a second crack.
    bool snapping_ = false;
    // The scanner's resting place at the hit; a pick-up during the snap would
    // otherwise leave the board opening with the scanner half-way.
    zb::Vec3 scannerRest_{};
};
