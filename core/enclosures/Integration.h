// The integral of a function over a range, proven: the range is cut into
// pieces, and on each the function's Taylor polynomial at the piece's
// middle is integrated exactly, with the next coefficient over the whole
// piece bounding what it leaves out. Pieces are halved until each is as
// narrow as its share of the accuracy; a piece where the function is not
// continuous or has no value ends it, with the place and the reason.
#pragma once

#include "RootIsolation.h"

struct IntegralEnclosure {
    bool proven = false;
    long double low = 0;  // the enclosure, rounded outward, when proven
    long double high = 0;
    long double nearest = 0;  // the 80-bit value nearest its middle
    const char* reason = "";  // when not: "pole", "jump", "gap", "no-convergence", ...
    long double where = 0;    // and where the trouble starts
};

// The integral of f from low to high (low <= high).
IntegralEnclosure Integrate(const BoxFunction& f, long double low, long double high);
