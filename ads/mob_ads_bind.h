#pragma once
// How the ad service hands its handlers to the SDK: through the component's
// handle, so that an event arriving after the service is gone does nothing.
#include "ads/mob_ads_network.h"
#include "platform/core/world.h"

template <class... A>
std::function<void(A...)> MobAdsNetwork::Bind(void (MobAdsNetwork::*handler)(A...)) {
    zb::World& w = world();
    zb::ComponentId self = id();
    return [&w, self, handler](A... args) {
        if (auto* service = w.Resolve<MobAdsNetwork>(self)) (service->*handler)(args...);
    };
}
