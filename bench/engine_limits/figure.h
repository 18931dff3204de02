#pragma once
// One row of the limits table: a figure measured against its reference in
// the same run, and the goal it is held to.
#include "meter.h"

#include <string>

namespace zbbench {

struct Figure {
    const char* key;                     // command-line name
    bool countsInstructions;             // also measured under callgrind
    void (*measure)(Meter&);             // the work, as regions and notes
    std::string (*report)(const Meter&); // the printed line, goal and verdict included
};

// "1,234", "12.5": figures as the table prints them.
std::string Grouped(double value, int decimals = 0);
// "met" or "NOT met".
inline const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}

} // namespace zbbench
