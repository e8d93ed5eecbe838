// An 80-bit value as 20 hex digits, sign and exponent first, then the
// 64-bit significand ("3fff8000000000000000" is 1): the form the trig
// kernel's reference points and its benchmark's tool exchange values in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

inline long double Float80FromHex(const std::string& text) {
    const auto signAndExponent =
        static_cast<std::uint16_t>(std::stoul(text.substr(0, 4), nullptr, 16));
    const std::uint64_t significand = std::stoull(text.substr(4), nullptr, 16);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline std::string Float80Hex(long double value) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    char text[21];
    std::snprintf(text, sizeof text, "%04x%016llx", signAndExponent,
                  static_cast<unsigned long long>(significand));
    return text;
}
