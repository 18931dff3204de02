/*
 * Gives the header of the test components its own translation unit.
 */
#include "support/probe.h"

zbtest::Keeper* zbtest::Keeper::instance = nullptr;
