/*
 * Hands one registry to each services component's own Register, so a new component type must be
 * added here.
 */
#include "services/register_services.h"

#include "platform/core/registry.h"
#include "services/audio_manager.h"
#include "services/my_button.h"
#include "services/report_events.h"

void RegisterServicesTypes(zb::Registry& registry) {
    AudioManager::Register(registry);
    MyButton::Register(registry);
    ReportEvents::Register(registry);
}
