#pragma once

#include "converter/core/GlyphCells.h"
#include "platform/widgets/TEvents.h"
#include "platform/widgets/TMessages.h"
#include "platform/widgets/TSaveDialog.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMimeData;
class TImage;
class TSpeedButton;
class TfrxComboBox;
class TfrxFontComboBox;

// The converter's window classes live in a namespace of their own, so that they
// can share a program (the benchmarks) with the generator's.
namespace Tavrel {

// Asks the window to rebuild its cells and preview once the input at hand is handled.
constexpr int WM_REBUILD = WM_USER + 1;

// The converter's main window: a face, a cell height and width and four style toggles give
// the 224 glyph cells, shown with a test text and saved as a GD font file.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QWidget* Panel1 = nullptr;
    TfrxFontComboBox* frxFontComboBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TfrxComboBox* HeightComboBox = nullptr;
    TfrxComboBox* SpacingComboBox = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TImage* Image1 = nullptr;
    TSpeedButton* BoldButton = nullptr;
    TSpeedButton* ItalButton = nullptr;
    TSpeedButton* UnderlineButton = nullptr;
    TSpeedButton* StrikeoutButton = nullptr;
    TSaveDialog SaveDialog1;
    TfrxComboBox* TestStrComboBox = nullptr;
    QLabel* Label4 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;

    // The cells of the last rebuild; null once the window has closed.
    const TCellList* Cells() const { return FCells.get(); }

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormResize(QObject* Sender);
    void FontPropertiesChangeClick(QObject* Sender);
    void TestStrComboBoxChange(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void WMRebuild();
    void FontFileDrop(const QMimeData* Data);

    void BuildCells();
    void DrawPreview();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void LoadLayout();
    void AlignControls();

    std::unique_ptr<TCellList> FCells;
};

extern TForm1* Form1;

} // namespace Tavrel
