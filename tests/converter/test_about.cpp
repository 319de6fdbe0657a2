#include "BareApplication.h"
#include "MarkedTexts.h"
#include "ModalDialogs.h"
#include "converter/about/about.h"
#include "platform/widgets/FormFont.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TSpeedButton.h"

#include <QDesktopServices>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace gdf::platform;
using namespace Tavrel;

namespace {

// The six lines of the converter's own version strings, in the box's order.
const QStringList OwnLines = {
    "FileVersion: 2.1.1.1",
    "CompanyName: GD Font Tools developers",
    "FileDescription: Tavrel Converter",
    "LegalCopyright: Copyright \u00a9 2026 the GD Font Tools developers",
    "ProductVersion: 2",
    "Comments: Makes GD font files from installed fonts.",
};

} // namespace

// Stands in for the desktop's URL handler, so that no browser starts.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void boxHasItsDesignLayout();
    void everyOpeningShowsTheOwnStrings();
    void minimisingBringsTheBoxAndItsOwnerBack();
    void label1OpensNoPage();
    void keysCloseTheBox_data();
    void keysCloseTheBox();
    void textsTheUserReadsGoThroughTranslation();

private:
    UrlRecorder FUrls;
};

void AboutTest::initTestCase() {
    QDesktopServices::setUrlHandler("https", &FUrls, "open");
    QDesktopServices::setUrlHandler("http", &FUrls, "open");
}

void AboutTest::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
}

void AboutTest::boxHasItsDesignLayout() {
    TAboutForm about(nullptr);
    QCOMPARE(about.windowTitle(), "About");
    QCOMPARE(about.size(), QSize(332, 282));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint)));
    QCOMPARE(about.font(), FormFont());
    QCOMPARE(QFontInfo(about.font()).family(), "Liberation Sans"); // in place of MS Sans Serif
    QCOMPARE(about.font().pixelSize(), 11);

    QCOMPARE(about.Label1->geometry(), QRect(0, 269, 332, 13));
    QCOMPARE(about.Label1->cursor().shape(), Qt::ArrowCursor); // no link: see below
    QVERIFY(about.Label1->wordWrap());
    QCOMPARE(about.Label1->text(), "GD Font Tools developers");
    QVERIFY(about.Label1->heightForWidth(332) <= 13); // one line: nothing is cut off

    QCOMPARE(about.Label2->geometry(), QRect(0, 0, 332, 73));
    QCOMPARE(QFontInfo(about.Label2->font()).family(), "Liberation Sans"); // Arial's metrics
    QCOMPARE(about.Label2->font().pixelSize(), 19);
    QVERIFY(about.Label2->wordWrap());

    QCOMPARE(about.SpeedButton1->geometry(), QRect(117, 224, 97, 22));
    QCOMPARE(about.SpeedButton1->text(), "OK");
    QVERIFY(about.SpeedButton1->autoRaise());
    QVERIFY(about.SpeedButton1->OnClick);

    QCOMPARE(about.Memo1->geometry(), QRect(0, 73, 332, 112));
    QVERIFY(about.Memo1->isReadOnly());
    // The memo and OK take the focus, the memo first in the tab order; nothing else does.
    QWidget* next = about.Memo1->nextInFocusChain();
    while (next != about.Memo1 && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    QCOMPARE(next, about.SpeedButton1);
    for (QWidget* child : about.findChildren<QWidget*>()) {
        if (child != about.Memo1 && child != about.SpeedButton1 &&
            !about.Memo1->isAncestorOf(child)) {
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
        }
    }
}

// As the main window opens it: a new box owned by the window, shown modally, freed.
void AboutTest::everyOpeningShowsTheOwnStrings() {
    QWidget owner;
    owner.setGeometry(100, 100, 750, 329);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    for (int opening = 1; opening <= 2; ++opening) {
        // What the box shows is noted inside its modal loop and checked once it has closed,
        // so that a failed check cannot leave the loop running.
        struct Seen {
            bool settled = false;
            QString label;
            QStringList lines;
            QWidget* focus = nullptr;
            QPoint centre;
            int scrollRange = -1;
        } seen;
        WhenModal<TAboutForm>([&seen](TAboutForm* about) {
            // The focus follows activation and the memo's scroll range its layout; wait for
            // both, but note what there is in any case.
            const auto* scroll = about->Memo1->verticalScrollBar();
            const bool settled = QTest::qWaitForWindowActive(about) && QTest::qWaitFor([about] {
                                     return QApplication::focusWidget() == about->SpeedButton1;
                                 }) &&
                                 QTest::qWaitFor([scroll] { return scroll->maximum() == 0; });
            seen = {settled,
                    about->Label2->text(),
                    about->Memo1->toPlainText().split('\n'),
                    QApplication::focusWidget(),
                    about->geometry().center(),
                    scroll->maximum()};
            QTest::mouseClick(about->SpeedButton1, Qt::LeftButton);
        });
        auto about = std::make_unique<TAboutForm>(&owner);
        about->ShowModal();
        QVERIFY2(!about->isVisible(), qPrintable(QString("opening %1").arg(opening)));
        QCOMPARE(seen.label, "Tavrel Converter");
        QCOMPARE(seen.lines, OwnLines);
        QCOMPARE(seen.scrollRange, 0); // all six lines in view, none wrapped away
        QCOMPARE(seen.focus, about->SpeedButton1);
        // Centred over the owner, to a pixel where the difference of the sizes is odd.
        QVERIFY((seen.centre - owner.geometry().center()).manhattanLength() <= 1);
        QVERIFY(seen.settled);
    }
}

// The frame has no minimise box, and a window manager that minimises the box anyway (with
// the main window, as openbox does for a modal box) sees both come back.
void AboutTest::minimisingBringsTheBoxAndItsOwnerBack() {
    QWidget owner;
    owner.setGeometry(100, 100, 750, 329);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    bool back = false;
    Qt::WindowFlags flags;
    WhenModal<TAboutForm>([&](TAboutForm* about) {
        flags = about->windowFlags();
        owner.setWindowState(Qt::WindowMinimized);
        about->setWindowState(Qt::WindowMinimized);
        back = QTest::qWaitFor([&] {
            return !(about->windowState() & Qt::WindowMinimized) &&
                   !(owner.windowState() & Qt::WindowMinimized) && about->isVisible();
        });
        about->close();
    });
    TAboutForm about(&owner);
    about.ShowModal();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(back);
    QVERIFY(owner.isVisible());
}

// The makers have no web page: the contact line opens no address that does not exist.
void AboutTest::label1OpensNoPage() {
    FUrls.urls.clear();
    TAboutForm about(nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.Label2, Qt::LeftButton);
    QTest::mouseClick(about.Memo1->viewport(), Qt::LeftButton);
    QCOMPARE(FUrls.urls, QList<QUrl>{});
    QTest::mouseClick(about.Label1, Qt::LeftButton);
    QCOMPARE(FUrls.urls, QList<QUrl>{});
    QVERIFY(about.isVisible());
}

// The version strings are the program's own data, shown as they are.
void AboutTest::keysCloseTheBox_data() {
    QTest::addColumn<bool>("onTheMemo"); // Tab has moved the focus from OK to the memo
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Return on OK") << false << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on OK") << false << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on OK") << false << int(Qt::Key_Space) << true;
    QTest::newRow("Return on the memo") << true << int(Qt::Key_Return) << true;
    QTest::newRow("Space on the memo") << true << int(Qt::Key_Space) << false;
    QTest::newRow("A on OK") << false << int(Qt::Key_A) << false;
}

// OK has the focus when the box opens: Return, Enter and Space press it, as they press a
// dialog's button. From the memo, Return still closes the box and Space scrolls it.
void AboutTest::keysCloseTheBox() {
    QFETCH(bool, onTheMemo);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    struct Seen {
        QWidget* focus = nullptr;
        bool framed = false; // OK shows its frame, as it does while it has the focus
        bool openAfterKey = false;
    } seen;
    WhenModal<TAboutForm>([&seen, key, onTheMemo](TAboutForm* about) {
        const bool settled = QTest::qWaitForWindowActive(about) && QTest::qWaitFor([about] {
                                 return QApplication::focusWidget() == about->SpeedButton1;
                             });
        if (settled && onTheMemo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        seen.focus = settled ? QApplication::focusWidget() : nullptr;
        seen.framed = !about->SpeedButton1->autoRaise();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        seen.openAfterKey = about->isVisible();
        if (about->isVisible()) {
            QTest::mouseClick(about->SpeedButton1, Qt::LeftButton);
        }
    });
    auto about = std::make_unique<TAboutForm>(&owner);
    about->ShowModal();
    QCOMPARE(seen.focus, onTheMemo ? static_cast<QWidget*>(about->Memo1) : about->SpeedButton1);
    QCOMPARE(seen.framed, !onTheMemo);
    QCOMPARE(seen.openAfterKey, !closes);
    QVERIFY(!about->isVisible());
}

void AboutTest::textsTheUserReadsGoThroughTranslation() {
    const MarkedTexts marked;
    const TAboutForm about(nullptr);
    QCOMPARE(about.windowTitle(), "[About]");
    QCOMPARE(about.Label1->text(), "[GD Font Tools developers]");
    QCOMPARE(about.SpeedButton1->text(), "[OK]");
    QCOMPARE(about.Label2->text(), "Tavrel Converter");
    QCOMPARE(about.Memo1->toPlainText().split('\n'), OwnLines);
}

int main(int argc, char** argv) {
    BareApplication app(argc, argv);
    AboutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_about.moc"
