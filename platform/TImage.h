#pragma once

#include <QImage>
#include <QWidget>

// A picture control: shows its own copy of a picture at 1:1 from its top-left
// corner, neither stretched nor centred; the rest is the control's background.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // Takes over a picture no one else holds, such as a freshly made one,
    // without copying its pixels.
    void SetPicture(QImage&& picture);
    int Width() const { return width(); }
    int Height() const { return height(); }

signals:
    // Emitted by every SetPicture, as the class library's picture reports a change.
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
