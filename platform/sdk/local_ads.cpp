#include "platform/sdk/local_ads.h"

namespace zb {

bool ParseLocalAdSettings(const std::string&, LocalAdSettings&, std::string*) { return true; }

std::unique_ptr<AdsSdk> MakeLocalAdNetwork(const LocalAdSettings&) { return nullptr; }

} // namespace zb
