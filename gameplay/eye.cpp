#include "gameplay/eye.h"
#include "platform/core/registry.h"

void Eye::Start() {}
void Eye::Update() {}
void Eye::Register(zb::Registry& registry) {
    registry.Add<Eye>("Eye").Field("lensOriginalPlace", &Eye::lensOriginalPlace);
}
