#pragma once
// A headless world with the local ad network (its journal kept), the ad
// service prefab and helpers to read the network's "ad" lines.
#include "ads/mob_ads_network.h"
#include "platform/scene/scene_loader.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/prefs.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace adstest {

using Line = nlohmann::ordered_json;

inline zbtest::TestWorldOptions WithLocalAds(zb::LocalAdSettings s = {}) {
    zbtest::TestWorldOptions o;
    o.localAds = s;
    return o;
}

struct AdsWorld {
    explicit AdsWorld(zb::LocalAdSettings s = {}) : t(WithLocalAds(s)) { net().KeepJournal(true); }

    zb::LocalAdNetwork& net() { return *zb::LocalAdsOf(t.w()); }
    zb::Prefs& prefs() { return t.w().prefs(); }

    // The ad service as every scene includes it.
    MobAdsNetwork& LoadService() {
        zb::SceneLoader::LoadFile(t.w(), ZB_CONTENT_DIR "/scenes/prefabs/ads_service.json");
        return *MobAdsNetwork::instance(t.w());
    }
    // Loads the service, initialises it and waits for every first load.
    MobAdsNetwork& StartService() {
        MobAdsNetwork& ads = LoadService();
        t.Step();
        ads.InitializeAds();
        t.Run(1.1);
        return ads;
    }

    // The network's lines with this op (and format, when given).
    std::vector<Line> Lines(const std::string& op, const std::string& format = "") {
        std::vector<Line> out;
        for (const Line& l : net().journal())
            if (l.value("op", "") == op && (format.empty() || l.value("format", "") == format))
                out.push_back(l);
        return out;
    }
    std::vector<Line> Events(const std::string& event, const std::string& format = "") {
        std::vector<Line> out;
        for (const Line& l : Lines("event", format))
            if (l.value("event", "") == event) out.push_back(l);
        return out;
    }
    // Units of the ads created for `format`, in order.
    std::vector<std::string> CreatedUnits(const std::string& format) {
        std::vector<std::string> out;
        for (const Line& l : Lines("create", format))
            out.push_back(l["unit"]);
        return out;
    }

    zbtest::TestWorld t;
};

} // namespace adstest
