#pragma once
// A loose tooth the child drags: a replacement tooth of the tray stage or a
// piece of a tooth puzzle board. Shows its slot as a hint while held and
// glides home when released anywhere but in its slot.
#include "gameplay/item_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <functional>
#include <vector>

namespace zb {
class Object;
class Registry;
} // namespace zb

// A parameterless notification with subscribe and unsubscribe.
class Notification {
public:
    using Handler = std::function<void()>;
    int Subscribe(Handler h);
    void Unsubscribe(int token);
    void Raise();

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

class Drag_Teeth : public zb::Component {
public:
    zb::Object* myMainObj = nullptr;

private:
    zb::Vec3 screenPoint{};

public:
    zb::Vec3 offset{};
    Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    ItemType itemType = ItemType::notDefine;
    ItemWorking itemWorking = ItemWorking::notDefine;
    int mySortingOrdder = 0;
    bool stop = true;
    bool positionSet = false;
    bool printPos = false;
    std::vector<int> childSortingInd;
    // Home: the piece's place in its tray or on its board (local position
    // at start), where a failed drop sends it back, wherever the tray was.
    zb::Vec3 Location{};

    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    static void Register(zb::Registry& registry);
};
