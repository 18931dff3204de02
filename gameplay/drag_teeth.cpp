#include "gameplay/drag_teeth.h"

int Notification::Subscribe(Handler h) {
    handlers_.emplace_back(next_, std::move(h));
    return next_++;
}
void Notification::Unsubscribe(int) {}
void Notification::Raise() {}
void Drag_Teeth::Start() {}
void Drag_Teeth::Update() {}
void Drag_Teeth::OnPointerDown() {}
void Drag_Teeth::OnPointerDrag() {}
void Drag_Teeth::OnPointerUp() {}
