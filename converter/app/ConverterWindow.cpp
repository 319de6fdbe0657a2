#include "converter/app/ConverterWindow.h"
#include "converter/app/RightNowText.h"

#include "converter/about/about.h"
#include "converter/core/CellFile.h"
#include "converter/core/CellPreview.h"
#include "converter/core/CellSide.h"
#include "converter/core/TestTexts.h"
#include "platform/widgets/BitmapImage.h"
#include "platform/widgets/EmptyCellsWarning.h"
#include "platform/widgets/FontFileDrop.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/ShowMessage.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TfrxComboBox.h"
#include "platform/widgets/TfrxFontComboBox.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>

#include <memory>

using namespace gdf::text;
using namespace gdf::platform;
using namespace gdf::converter;

namespace Tavrel {

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    LoadLayout();
    setAcceptDrops(true);
    // As when the form is created from its layout: an error in OnCreate is shown, and the
    // window is still there.
    RunHandler(this, [this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(QObject*) {
    Application->SetTitle(windowTitle());
    FCells = std::make_unique<TCellList>(CreateCells());
    TestStrComboBox->addItem(QString::fromStdString(FoxText()));
    TestStrComboBox->addItem(RightNowText(QDateTime::currentDateTime(), QLocale()));
    TestStrComboBox->SetItemIndex(0);
    DrawPreview();
}

void TForm1::FormClose(QObject*, TCloseAction&) {
    FCells.reset();
    RemovePostedMessages(this, WM_REBUILD);
}

void TForm1::FormResize(QObject*) {
    PostMessage(this, WM_REBUILD);
}

void TForm1::FontPropertiesChangeClick(QObject*) {
    PostMessage(this, WM_REBUILD);
}

void TForm1::TestStrComboBoxChange(QObject*) {
    PostMessage(this, WM_REBUILD);
}

void TForm1::SpeedButton1Click(QObject*) {
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    WriteFontFile(*FCells, QFile::encodeName(SaveDialog1.FileName).toStdString());
    SaveDialog1.Saved();
    const int width = FCells->front()->Width();
    const int height = FCells->front()->Height();
    if (!EmptyCells(width, height)) {
        return;
    }
    // The file is written as asked, but PHP will not load it; the user would only find out
    // there.
    QStringList why;
    if (height == 0) {
        why << tr("The height \"%1\" gives cells 0 pixels high.").arg(HeightComboBox->Text());
    }
    if (width == 0) {
        why << tr("The char width \"%1\" gives cells 0 pixels wide.")
                   .arg(CharWidthComboBox->Text());
    }
    why << tr("Only the lowest 8 bits of a size count, so 0 and 256 alike are 0. Choose a height "
              "and a char width from 1 to 255 and save the file again.");
    ShowWarning(EmptyCellsWarning(width, height, why.join(u' ')));
}

// A new box at every opening, owned by this window and freed when it closes,
// also when showing it fails.
void TForm1::SpeedButton2Click(QObject*) {
    const auto AboutForm = std::make_unique<TAboutForm>(this);
    AboutForm->ShowModal();
}

void TForm1::WMRebuild() {
    // A request that outlived the window's close finds no cells and asks for nothing.
    if (!FCells) {
        return;
    }
    DrawPreview();
}

// A font file dropped onto the window joins the face list for this run and is chosen; one
// that is no font raises the error box before anything changes.
void TForm1::FontFileDrop(const QMimeData* Data) {
    const QString face = AddDroppedFontFile(Data);
    frxFontComboBox1->Refill();
    frxFontComboBox1->setCurrentIndex(frxFontComboBox1->findText(face, Qt::MatchExactly));
    FontPropertiesChangeClick(frxFontComboBox1);
}

void TForm1::BuildCells() {
    // Both boxes are always read; a valid width does not undo an invalid height. A box that
    // holds no integer gives a side of 0 and cells that are not to be saved.
    const std::optional<int> height = ParseCellSide(HeightComboBox->Text().toStdString());
    const std::optional<int> width = ParseCellSide(CharWidthComboBox->Text().toStdString());
    CellSettings settings;
    settings.Face = frxFontComboBox1->Text().toStdString();
    settings.Height = height.value_or(0);
    settings.Width = width.value_or(0);
    settings.Bold = BoldButton->Down();
    settings.Italic = ItalButton->Down();
    settings.Underline = UnderlineButton->Down();
    settings.Strikeout = StrikeoutButton->Down();
    // Cells left half rebuilt by a failure differ in size; they must not be saved.
    SpeedButton1->setEnabled(false);
    RenderCells(settings, *FCells);
    SpeedButton1->setEnabled(height.has_value() && width.has_value());
}

void TForm1::DrawPreview() {
    BuildCells();
    TBitmap preview(TPixelFormat::pf32bit);
    try {
        // In picture pixels, each a whole number of screen pixels on a scaled screen.
        const QSize size = Image1->PixelSize();
        PaintPreview(preview, *FCells, TestTextCodes(TestStrComboBox->Text().toStdString()),
                     size.width(), size.height());
    } catch (...) {
        Image1->SetPicture(ImageOf(preview));
        throw;
    }
    Image1->SetPicture(ImageOf(preview));
}

bool TForm1::event(QEvent* event) {
    if (IsMessage(event, WM_REBUILD)) {
        RunHandler(this, [this] { WMRebuild(); });
        return true;
    }
    return QWidget::event(event);
}

// The edit boxes claim some keys of the window's buttons for editing of their own (Ctrl+U
// deletes the whole text on X11); the buttons' shortcuts go to the buttons.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const TSpeedButton* button : {BoldButton, ItalButton, UnderlineButton, StrikeoutButton,
                                           SpeedButton1, SpeedButton2}) {
            if (button->shortcut() == keys) {
                event->ignore();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    TCloseAction action = TCloseAction::caHide;
    RunHandler(this, [this, &action] { FormClose(this, action); });
    QWidget::closeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AlignControls();
    RunHandler(this, [this] { FormResize(this); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (HoldsDroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    RunHandler(this, [this, event] { FontFileDrop(event->mimeData()); });
}

} // namespace Tavrel
