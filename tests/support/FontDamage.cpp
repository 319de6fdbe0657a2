/*
 * Breaks a font file on disk in the way the caller picks, returning false when a step fails; stat
 * runs first because truncation needs the old size and garbage needs size and mode.
 */
#include "FontDamage.h"

#include "FileFixtures.h"

#include <sys/stat.h>
#include <unistd.h>

bool DamageFont(const std::string& path, Damage damage) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    switch (damage) {
    case Damage::Truncated:
        // A file under 40 bytes gives a negative length, which truncate refuses, so the result is
        // false.
        return truncate(path.c_str(), st.st_size - 40) == 0;
    case Damage::ZeroLength:
        return truncate(path.c_str(), 0) == 0;
    case Damage::Garbage: {
        std::string noise(size_t(st.st_size), '\0');
        for (size_t i = 0; i < noise.size(); ++i) {
            noise[i] = char(i * 151 + 7);
        }
        return WriteFile(path, noise, st.st_mode & 07777);
    }
    case Damage::Vanished:
        return unlink(path.c_str()) == 0;
    }
    return false;
}
