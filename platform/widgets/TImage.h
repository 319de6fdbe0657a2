#pragma once

#include <QImage>
#include <QWidget>

namespace gdf::platform {

// A picture control: shows its own copy of a picture from its top-left corner, neither
// stretched to fit nor centred; the rest is the control's background.
//
// A picture pixel is PixelScale() screen pixels across, a whole number, so that cells stay
// crisp on a scaled screen (125 %, 150 %) where 1:1 in the layout's units would stretch some
// pixels and not others. PixelSize() is the size of a picture that fills the control so.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);
    // Takes over a picture no one else holds, such as a freshly made one,
    // without copying its pixels.
    void SetPicture(QImage&& picture);
    int Width() const { return width(); }
    int Height() const { return height(); }

    // Screen pixels to a picture pixel: the screen's scale rounded down, at least 1.
    int PixelScale() const;
    // The control's size in picture pixels.
    QSize PixelSize() const;

signals:
    // Emitted by every SetPicture, as the class library's picture reports a change.
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The ratio that makes a picture pixel PixelScale() screen pixels.
    qreal PictureRatio() const;

    QImage FPicture;
};

} // namespace gdf::platform
