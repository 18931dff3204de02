#pragma once
// The modal service: whatever must stop play (a panel, a pop-up, the gate, a
// tool's scripted work) takes a named hold, and play is locked while any
// hold lives. A hold is owned: it ends when its owner lets it go (End(), or
// its destruction with the owning component), never because someone else
// cleared a shared flag.
//
// A hold may also take the game time (paused), the listener (muted) and the
// back key. Each of these is given back when the last hold that took it
// ends, to the value it had when the first one took it, so nested panels
// and a tool's lock under a panel each give back only what they took.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zb {

class AudioSystem;
class Time;

class ModalHold;

class Modal {
public:
    // What a hold takes besides the lock.
    enum Takes : unsigned {
        kLock = 0,           // play locked only (a tool's scripted work)
        kTime = 1u << 0,     // game time paused
        kListener = 1u << 1, // listener muted
        kBackKey = 1u << 2,  // the back key belongs to the hold's owner
        kPanel = kTime | kListener | kBackKey,
    };

    Modal(Time& time, AudioSystem& audio);
    ~Modal();
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;

    // A new hold named `name` (for logs and the trace); keep it, or it ends
    // at once.
    [[nodiscard]] ModalHold Hold(std::string name, unsigned takes = kLock);

    // Some hold lives: play ignores the pointer.
    bool locked() const;
    // Some hold took the game time, the listener, the back key.
    bool paused() const;
    bool muted() const;
    bool backKeyTaken() const;
    // The newest live hold that took the back key, or nullptr: the one a
    // back press should close.
    const std::string* backKeyOwner() const;
    // The live holds' names, oldest first.
    std::vector<std::string> names() const;

private:
    friend class ModalHold;
    struct State;
    void End(uint64_t id);
    std::shared_ptr<State> state_;
};

// An owned hold; move-only. An empty (default or moved-from) hold holds
// nothing. Outliving its service is harmless: it then ends silently.
class ModalHold {
public:
    ModalHold() = default;
    ModalHold(ModalHold&& other) noexcept;
    ModalHold& operator=(ModalHold&& other) noexcept; // ends this hold first
    ModalHold(const ModalHold&) = delete;
    ModalHold& operator=(const ModalHold&) = delete;
    ~ModalHold() { End(); }

    void End();
    bool held() const;
    explicit operator bool() const { return held(); }

private:
    friend class Modal;
    ModalHold(std::weak_ptr<void> owner, Modal* modal, uint64_t id)
        : owner_(std::move(owner)), modal_(modal), id_(id) {}
    std::weak_ptr<void> owner_;
    Modal* modal_ = nullptr;
    uint64_t id_ = 0;
};

} // namespace zb
