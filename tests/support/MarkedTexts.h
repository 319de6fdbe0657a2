#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

// A translator that puts every text it is asked for between brackets, whatever its context.
// With it installed, a window's texts that go through translation show as "[Text]", and
// those built in as they are show unchanged.
class MarkingTranslator : public QTranslator {
public:
    static QString Marked(const QString& text) { return u'[' + text + u']'; }

    bool isEmpty() const override { return false; }

    QString translate(const char*, const char* source, const char*, int) const override {
        return Marked(QString::fromUtf8(source));
    }
};

// Installs a MarkingTranslator for as long as it lives.
class MarkedTexts {
public:
    MarkedTexts() { QCoreApplication::installTranslator(&FTranslator); }
    ~MarkedTexts() { QCoreApplication::removeTranslator(&FTranslator); }
    MarkedTexts(const MarkedTexts&) = delete;
    MarkedTexts& operator=(const MarkedTexts&) = delete;

private:
    MarkingTranslator FTranslator;
};
