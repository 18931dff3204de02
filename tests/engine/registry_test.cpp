// The registry: one type per name. A second registration under a taken name
// is refused naming both types, and the first stays whole (its by-type entry
// used to point at the freed record).
#include "platform/core/registry.h"
#include "support/probe.h"

#include <gtest/gtest.h>

namespace {

class Impostor : public zb::Component {};

TEST(Registry, ASecondTypeUnderATakenNameIsRefusedNamingBoth) {
    zb::Registry registry;
    zbtest::Probe::Register(registry);
    try {
        registry.Add<Impostor>("Probe");
        ADD_FAILURE() << "a second type was registered as Probe";
    } catch (const zb::RegistryError& e) {
        const std::string what = e.what();
        for (const char* m : {"'Probe'", "zbtest::Probe", "Impostor"})
            EXPECT_NE(what.find(m), std::string::npos) << "'" << what << "' should name " << m;
    }
    EXPECT_THROW(zbtest::Probe::Register(registry), zb::RegistryError) << "the same type twice";

    const zb::TypeInfo* info = registry.Find("Probe");
    ASSERT_NE(info, nullptr);
    zbtest::Probe probe;
    EXPECT_EQ(registry.FindFor(probe), info) << "the first type keeps its record";
    EXPECT_NE(info->FindMethod("Ping"), nullptr);
    EXPECT_NE(dynamic_cast<zbtest::Probe*>(info->create().get()), nullptr);
    Impostor impostor;
    EXPECT_EQ(registry.FindFor(impostor), nullptr);
}

} // namespace
