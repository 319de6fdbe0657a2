#pragma once

#include "converter/core/GlyphCells.h"
#include "platform/widgets/TEvents.h"
#include "platform/widgets/TMessages.h"
#include "platform/widgets/TSaveDialog.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMimeData;

namespace gdf::platform {
class TImage;
class TSpeedButton;
class TfrxComboBox;
class TfrxFontComboBox;
} // namespace gdf::platform

// The converter's window classes live in a namespace of their own, so that they
// can share a program (the benchmarks) with the generator's.
namespace Tavrel {

// Asks the window to rebuild its cells and preview once the input at hand is handled.
constexpr int WM_REBUILD = gdf::platform::WM_USER + 1;

// The converter's main window: a face, a cell height and width and four style toggles give
// the 224 glyph cells, shown with a test text and saved as a GD font file.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QWidget* Panel1 = nullptr; // the top row of controls
    // NOLINTNEXTLINE(readability-identifier-naming): the layout's name, as the other controls'
    gdf::platform::TfrxFontComboBox* frxFontComboBox1 = nullptr; // the face
    QLabel* Label1 = nullptr;                                    // "Font"
    QLabel* Label2 = nullptr;                                    // "Height"
    QLabel* Label3 = nullptr;                                    // "Char Width"
    gdf::platform::TfrxComboBox* HeightComboBox = nullptr;
    gdf::platform::TfrxComboBox* CharWidthComboBox = nullptr;
    gdf::platform::TSpeedButton* SpeedButton1 = nullptr; // "Save to File"
    gdf::platform::TImage* Image1 = nullptr;             // the preview
    gdf::platform::TSpeedButton* BoldButton = nullptr;
    gdf::platform::TSpeedButton* ItalButton = nullptr;
    gdf::platform::TSpeedButton* UnderlineButton = nullptr;
    gdf::platform::TSpeedButton* StrikeoutButton = nullptr;
    gdf::platform::TSaveDialog SaveDialog1; // "Save Font To"
    gdf::platform::TfrxComboBox* TestStrComboBox = nullptr;
    QLabel* Label4 = nullptr;                            // "Preview"
    gdf::platform::TSpeedButton* SpeedButton2 = nullptr; // "?": the About box

    // The cells of the last rebuild; null once the window has closed.
    const gdf::converter::TCellList* Cells() const { return FCells.get(); }

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender, gdf::platform::TCloseAction& Action);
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void LoadLayout();
    int FitCaptions();
    void AlignControls();

    std::unique_ptr<gdf::converter::TCellList> FCells;
};

extern TForm1* Form1;

} // namespace Tavrel
