#pragma once

// The damaged font files of FontDamage.h as the rows of a QtTest table, for the window tests.

#include "FontDamage.h"

#include <QFile>
#include <QString>
#include <QTest>

inline void AddDamageRows() {
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("reason");
    for (const DamageCase& row : DamageCases) {
        QTest::newRow(row.name) << int(row.damage) << QString(row.reason);
    }
}

inline bool DamageFont(const QString& path, Damage damage) {
    return DamageFont(QFile::encodeName(path).toStdString(), damage);
}
