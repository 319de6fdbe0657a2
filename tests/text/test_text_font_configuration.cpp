#include "text/FontFamilies.h"

#include <QTest>

#include <fontconfig/fontconfig.h>

using namespace gdf::text;

// LoadFontConfiguration against fontconfig's own first loading, in one process: the
// first calls load it fontconfig's way, and then LoadFontConfiguration replaces it.
class TextFontConfigurationTest : public QObject {
    Q_OBJECT

private slots:
    void answersAsFontconfigsOwnLoading();
    void configurationThatCannotLoadChangesNothing();
};

namespace {

struct Answers {
    std::vector<FontFamily> families;
    QStringList resolved;
    bool operator==(const Answers&) const = default;
};

Answers Ask() {
    Answers answers{FontFamilies(), {}};
    for (const char* name : {"sans-serif", "serif", "monospace", "Arial", "Times New Roman",
                             "Courier New", "No Such Family"}) {
        answers.resolved << QString::fromStdString(ResolvedFamily(name));
    }
    return answers;
}

// The configuration files fontconfig holds rules of, and how many of them are disabled:
// the templates it reads only for their descriptions.
int DisabledConfigurationFiles() {
    FcConfig* config = FcConfigGetCurrent();
    FcConfigFileInfoIter iter;
    FcConfigFileInfoIterInit(config, &iter);
    int disabled = 0;
    do {
        FcChar8* name = nullptr;
        FcChar8* description = nullptr;
        FcBool enabled = FcTrue;
        if (FcConfigFileInfoIterGet(config, &iter, &name, &description, &enabled)) {
            disabled += !enabled;
            FcStrFree(name);
            FcStrFree(description);
        }
    } while (FcConfigFileInfoIterNext(config, &iter));
    return disabled;
}

} // namespace

void TextFontConfigurationTest::answersAsFontconfigsOwnLoading() {
    const Answers ownLoading = Ask();
    QVERIFY(DisabledConfigurationFiles() > 0);
    QCOMPARE(ownLoading.resolved.at(3), "Liberation Sans"); // the tests' alias rules hold

    LoadFontConfiguration();
    QCOMPARE(DisabledConfigurationFiles(), 0);
    QVERIFY(Ask() == ownLoading);
}

void TextFontConfigurationTest::configurationThatCannotLoadChangesNothing() {
    const Answers before = Ask();
    const QByteArray file = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", "/nonexistent/fonts.conf");
    LoadFontConfiguration();
    qputenv("FONTCONFIG_FILE", file);
    QVERIFY(Ask() == before);
    QVERIFY(!before.families.empty());
}

QTEST_GUILESS_MAIN(TextFontConfigurationTest)
#include "test_text_font_configuration.moc"
