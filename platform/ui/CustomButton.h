#pragma once

#include <QAbstractButton>
#include <QColor>

// A push button drawn by the program: a rounded face in a colour for each
// state (normal, hovered, pressed, disabled) with a centred caption.
class CustomButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr);

    QColor ButtonColor = QColor(0xF2, 0x6B, 0x3A);
    QColor ButtonHoverColor = QColor(0xF8, 0x5C, 0x24);
    QColor ButtonDownColor = QColor(0xF6, 0x89, 0x62);
    QColor TextColor = Qt::white;
    QColor DisabledButtonColor = QColor(0xB0, 0xB0, 0xB0);
    QColor DisabledTextColor = QColor(0xE0, 0xE0, 0xE0);
    QColor BorderColor = Qt::black;
    QColor DisabledBorderColor = Qt::black;
    bool HasBorder = false;
    // Without it a hovered button keeps its normal colour.
    bool HasHoverColor = false;
    // The diameter of the rounded corners.
    double ArcSize = 8.0;

    // The colours of the face and caption for the button's present state.
    QColor faceColor() const;
    QColor captionColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
