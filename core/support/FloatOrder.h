// The 80-bit values in their order, as integers: neighbouring values have
// neighbouring keys, so a bracket is narrowed by halving the count of values
// between its ends (about 64 steps from any bracket to two neighbours)
// rather than by halving the distance, which takes thousands of steps
// across the denormals and the wide exponents near 0.
#pragma once

using OrderKey = __int128;

// The key of a finite value; -0 and +0 share the key 0.
OrderKey OrderKeyOf(long double x);
// The finite value of a key.
long double ValueOfOrderKey(OrderKey key);
// The value halfway between two, counted in values, not in distance.
long double MiddleInOrder(long double a, long double b);
// Whether a and b are the same value or neighbours.
bool Neighbours(long double a, long double b);
