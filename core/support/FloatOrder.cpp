#include "FloatOrder.h"

#include <cstdint>
#include <cstring>

namespace {
// The x87 extended layout: 64 bits of significand (its leading bit
// explicit), then 15 bits of exponent and the sign.
struct Parts {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
};

Parts PartsOf(long double x) {
    Parts parts{};
    std::memcpy(&parts.significand, &x, sizeof parts.significand);
    std::memcpy(&parts.signAndExponent, reinterpret_cast<const char*>(&x) + 8,
                sizeof parts.signAndExponent);
    return parts;
}

constexpr OrderKey kBinade = OrderKey{1} << 63;  // values in one binade
}  // namespace

OrderKey OrderKeyOf(long double x) {
    const Parts parts = PartsOf(x);
    const int exponent = parts.signAndExponent & 0x7fff;
    // A normal value's leading bit is 1 and is counted by its exponent; a
    // denormal's (exponent 0) is 0, so the denormals lead on to the normals.
    const OrderKey magnitude = exponent == 0
                                   ? OrderKey{parts.significand}
                                   : exponent * kBinade + (parts.significand & (kBinade - 1));
    return (parts.signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

long double ValueOfOrderKey(OrderKey key) {
    const bool negative = key < 0;
    const OrderKey magnitude = negative ? -key : key;
    const auto exponent = static_cast<std::uint16_t>(magnitude / kBinade);
    std::uint64_t significand = static_cast<std::uint64_t>(magnitude % kBinade);
    if (exponent != 0) significand |= std::uint64_t{1} << 63;
    const std::uint16_t signAndExponent =
        static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
    long double x = 0;
    std::memcpy(&x, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signAndExponent, sizeof signAndExponent);
    return x;
}

long double MiddleInOrder(long double a, long double b) {
    const OrderKey ka = OrderKeyOf(a), kb = OrderKeyOf(b);
    return ValueOfOrderKey(ka + (kb - ka) / 2);
}

bool Neighbours(long double a, long double b) {
    const OrderKey apart = OrderKeyOf(a) - OrderKeyOf(b);
    return apart >= -1 && apart <= 1;
}
