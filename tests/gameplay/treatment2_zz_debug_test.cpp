#include "treatment2_fixture.h"
TEST(Dbg, Germ) {
    treatment2::FixtureOptions o; o.germs = 5;
    treatment2::Fixture f(o);
    f.Settle();
    f.ReachInterior();
    f.Tap(f.m->openMouthBtn->position());
    for (int i = 0; i < 2; ++i) {
        f.Tap(f.m->interiorGerms[i]->position());
        printf("count %d\n", f.m->interiorgermsCount);
    }
    for (auto& l : f.t.log().lines()) printf("log %s\n", l.text.c_str());
}
