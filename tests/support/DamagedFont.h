#pragma once

#include <QFile>
#include <QString>
#include <QTest>

// The ways a font file breaks after fontconfig has listed it, and the words FreeType (or the
// text layer, for a file cut short) gives for each.
enum class Damage { Truncated, ZeroLength, Garbage, Vanished };

inline void AddDamageRows() {
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated") << int(Damage::Truncated) << "reaches past the end of the file";
    QTest::newRow("zero-length") << int(Damage::ZeroLength) << "unknown file format";
    QTest::newRow("garbage") << int(Damage::Garbage) << "unknown file format";
    QTest::newRow("vanished") << int(Damage::Vanished) << "cannot open resource";
}

// Damages the font file at path in place, as a half-written download, a broken disk or a
// package removal leaves it.
inline bool DamageFont(const QString& path, Damage damage) {
    QFile file(path);
    switch (damage) {
    case Damage::Truncated:
        return file.resize(file.size() - 40);
    case Damage::ZeroLength:
        return file.resize(0);
    case Damage::Garbage: {
        if (!file.open(QIODevice::ReadWrite)) {
            return false;
        }
        QByteArray noise(int(file.size()), '\0');
        for (int i = 0; i < noise.size(); ++i) {
            noise[i] = char(i * 151 + 7);
        }
        return file.write(noise) == noise.size();
    }
    case Damage::Vanished:
        return file.remove();
    }
    return false;
}
