#pragma once

#include <QLineEdit>

namespace gdf::platform {

// An edit box whose caret stays lit, instead of blinking, while the box has the focus and a
// text longer than LongText.
//
// Qt's line edit measures its whole text at every repaint, and a blinking caret repaints it
// twice a second: a pasted text of a million characters kept a core busy while the window
// sat idle. Only the focused box has a caret, so the application's flash time, which every
// line edit follows, is what is switched off meanwhile.
class SteadyCaretEdit : public QLineEdit {
public:
    static constexpr qsizetype LongText = 1000;

    explicit SteadyCaretEdit(QWidget* parent = nullptr);
    ~SteadyCaretEdit() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateCaret();
    void LightCaret(bool lit);

    bool FLit = false;
    int FFlashTime = 0;
};

} // namespace gdf::platform
