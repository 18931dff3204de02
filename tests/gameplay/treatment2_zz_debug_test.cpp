/*
 * Taps the open-mouth button, presses and releases an interior germ, and prints the log size and
 * germ count around each step, then the whole log; it checks nothing itself.
 */
#include "treatment2_fixture.h"
#include "platform/services/messaging.h"
TEST(Dbg, Germ) {
    treatment2::FixtureOptions o; o.germs = 5;
    treatment2::Fixture f(o);
    f.Settle();
    f.ReachInterior();
    f.Tap(f.m->openMouthBtn->position());
    printf("lines %zu\n", f.t.log().lines().size());
    f.PressAt(f.m->interiorGerms[0]->position());
    printf("lines %zu count %d\n", f.t.log().lines().size(), f.m->interiorgermsCount);
    f.Release();
    printf("lines %zu count %d\n", f.t.log().lines().size(), f.m->interiorgermsCount);
    for (auto& l : f.t.log().lines()) printf("log %s\n", l.text.c_str());
}
