/*
 * Checks where PaintPreview places the grid of all cells and the sample text below it. The cells
 * are filled with their own index as grey, so the painted picture itself tells which cell stands
 * where. Read turns the picture back into corner positions, which the test compares with positions
 * computed from the row's figures, and a last pass looks at the opposite corners to see that cells
 * are drawn in full.
 */
#include "BitmapImages.h"
#include "converter/core/CellPreview.h"

#include <QImage>
#include <QTest>

#include <map>
#include <vector>

using namespace gdf::gdfont;
using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::converter;

class CellPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void cellsAndTextStandInRows_data();
    void cellsAndTextStandInRows();
};

namespace {

// The preview as a picture of the display's format.
QImage PaintedPreview(const TCellList& cells, std::string_view text, QSize size) {
    TBitmap preview(TPixelFormat::pf32bit);
    PaintPreview(preview, cells, text, size.width(), size.height());
    return ImageOf(preview);
}

// Cells filled with their own index as grey value, so that a picture tells which cell went
// where: cell k is grey k, and white (255) is the background.
TCellList NumberedCells(int width, int height) {
    TCellList cells = CreateCells();
    for (size_t k = 0; k < cells.size(); ++k) {
        TBitmap& cell = *cells[k];
        // The size has to be set before the fill, since ClipRect covers the bitmap as it is at
        // that moment.
        cell.SetSize(width, height);
        cell.Canvas().Brush.Color = RGBColor(uint8_t(k), uint8_t(k), uint8_t(k));
        cell.Canvas().FillRect(cell.Canvas().ClipRect());
    }
    return cells;
}

using Placements = std::map<int, std::vector<QPoint>>; // grey value -> top-left corners

// Where each cell was drawn: the pixels whose left and upper neighbours are not of their
// own value, in reading order.
Placements Read(const QImage& picture) {
    Placements found;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int value = qGray(picture.pixel(x, y));
            if (value == 255) {
                continue;
            }
            // Cells in a row touch, so two equal ones side by side would be read as one. The
            // sample texts therefore do not repeat a character next to itself, and control codes,
            // which share cell 0, are kept apart by letters.
            const bool left = x > 0 && qGray(picture.pixel(x - 1, y)) == value;
            const bool above = y > 0 && qGray(picture.pixel(x, y - 1)) == value;
            if (!left && !above) {
                found[value].push_back(QPoint(x, y));
            }
        }
    }
    return found;
}

} // namespace

// A row takes cells while their left edge is at most W - 20: at 750 wide, 10 + 60 * 12 = 730 still
// fits, giving 61. The text starts 224 / perRow + 2 row steps below 10, a step being the cell
// height plus 5. For 60 per row that is 10 + 5 * 29 = 155; for 56, which divides 224 evenly, it is
// 10 + 6 * 29 = 184.
void CellPreviewTest::cellsAndTextStandInRows_data() {
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("perRow"); // cells a row holds
    QTest::addColumn<int>("textTop");

    const QSize design(742, 222);
    const QSize cell(12, 24);
    // clang-format off
    QTest::newRow("742 wide") << QSize(742, 300) << cell << QByteArray("A") << 60 << 155;
    QTest::newRow("700 wide") << QSize(700, 300) << cell << QByteArray("A") << 56 << 184;
    QTest::newRow("x reaching W - 20 exactly") << QSize(750, 300) << cell << QByteArray("A") << 61 << 155;
    QTest::newRow("empty text") << design << cell << QByteArray() << 60 << 155;
    QTest::newRow("tab and code 255") << design << cell << QByteArray("A\tB\xFF") << 60 << 155;
    // The literals are split because a hex escape would otherwise take in the letter A or B that
    // follows it.
    QTest::newRow("control codes") << design << cell << QByteArray("\x01" "A\x1F" "B", 4) << 60 << 155;
    // Five text rows of 60 start at 155, 184, 213, 242 and 271, so in a preview 222 high the third
    // is cut and the last two are out of sight.
    QTest::newRow("300 characters") << design << cell << QByteArray("AB").repeated(150) << 60 << 155;
    QTest::newRow("cells wider than W - 30") << QSize(100, 1400) << QSize(80, 1) << QByteArray("AB") << 1 << 1366;
    QTest::newRow("zero width") << design << QSize(0, 24) << QByteArray("AB") << 0 << 0;
    QTest::newRow("zero height") << design << QSize(12, 0) << QByteArray("AB") << 0 << 0;
    // clang-format on
}

void CellPreviewTest::cellsAndTextStandInRows() {
    QFETCH(QSize, preview);
    QFETCH(QSize, cell);
    QFETCH(QByteArray, text);
    QFETCH(int, perRow);
    QFETCH(int, textTop);

    const QImage picture =
        PaintedPreview(NumberedCells(cell.width(), cell.height()),
                       std::string_view(text.constData(), size_t(text.size())), preview);
    QCOMPARE(picture.size(), preview);

    Placements expected;
    const auto place = [&](int value, int index, int top) {
        // With 60 per row and 12 x 24 cells, index 61 is column 1 of row 1: x = 10 + 12 = 22, y =
        // 10 + 29 = 39.
        const QPoint at(10 + index % perRow * cell.width(),
                        top + index / perRow * (cell.height() + 5));
        // Read can find a cell only if its corner lies inside the picture, so others are not
        // expected, while partly cut cells are.
        if (at.x() < preview.width() && at.y() < preview.height()) {
            expected[value].push_back(at);
        }
    };
    // A zero side must leave the preview blank, so nothing is expected; the test also keeps place
    // from dividing by 0.
    if (perRow > 0) {
        for (int k = 0; k < CellCount; ++k) {
            place(k, k, 10);
        }
        for (int i = 0; i < text.size(); ++i) {
            const int code = static_cast<unsigned char>(text[i]);
            // Codes below 32 have no cell of their own and show as cell 0, the space, while 255 is
            // the last cell, 223.
            place(code < 32 ? 0 : code - 32, i, textTop);
        }
    }
    // The corner lists are compared element by element, so they are put in the reading order in
    // which Read collects them.
    for (auto& [value, corners] : expected) {
        std::sort(corners.begin(), corners.end(), [](const QPoint& a, const QPoint& b) {
            return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
        });
    }
    QCOMPARE(Read(picture), expected);

    // Every cell is drawn whole where it stands, up to the preview's edges.
    for (const auto& [value, corners] : expected) {
        for (const QPoint& at : corners) {
            // Read notices only top-left corners, so a cell cut short would pass until here. For a
            // text row at 213 in a preview 222 high, bottom is min(237, 222) - 1 = 221.
            const int right = std::min(at.x() + cell.width(), preview.width()) - 1;
            const int bottom = std::min(at.y() + cell.height(), preview.height()) - 1;
            QCOMPARE(qGray(picture.pixel(right, bottom)), value);
        }
    }
}

QTEST_GUILESS_MAIN(CellPreviewTest)
#include "test_cell_preview.moc"
