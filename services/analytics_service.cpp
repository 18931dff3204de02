#include "services/analytics_service.h"

const char* NameOf(analyticsScenes) { return ""; }
const char* NameOf(analyticsGameEvents) { return ""; }
const char* NameOf(analyticsAdsEvents) { return ""; }
void AnalyticsService::EventReport(zb::World&, analyticsScenes, analyticsGameEvents,
                                   const std::string&) {}
void AnalyticsService::EventReport(zb::World&, analyticsScenes, analyticsGameEvents) {}
void AnalyticsService::EventReportAds(zb::World&, analyticsScenes, analyticsAdsEvents,
                                      const std::string&) {}
