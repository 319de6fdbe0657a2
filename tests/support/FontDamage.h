#pragma once

#include <string>

// The ways a font file breaks after fontconfig has listed it, and the words FreeType (or the
// text layer, for a file cut short) gives for each.
enum class Damage { Truncated, ZeroLength, Garbage, Vanished };

struct DamageCase {
    Damage damage;
    const char* name;
    const char* reason;
};

inline constexpr DamageCase DamageCases[] = {
    {Damage::Truncated, "truncated", "reaches past the end of the file"},
    {Damage::ZeroLength, "zero-length", "unknown file format"},
    {Damage::Garbage, "garbage", "unknown file format"},
    {Damage::Vanished, "vanished", "cannot open resource"},
};

// Damages the font file at path in place, as a half-written download, a broken disk or a
// package removal leaves it.
bool DamageFont(const std::string& path, Damage damage);
