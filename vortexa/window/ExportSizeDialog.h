#pragma once
// The size of an exported picture: width and height in pixels, each 1 to
// MaxExportSide, offered at the size of the window's image. Shown modally
// through ui::showModal; accepted means "export at this size".

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace vortexa {

class ExportSizeDialog : public QDialog {
    Q_OBJECT
public:
    // A BMP file of the largest size still stays under the 4 GiB of its
    // header's size field.
    static constexpr int MaxExportSide = 32000;

    // title: the window's; prompt: the text before the two boxes; cancel:
    // the Cancel button's caption.
    ExportSizeDialog(QWidget* parent, const QString& title, const QString& prompt,
                     const QString& cancel, int width, int height);

    QLabel* Prompt;            // "Picture size in pixels:"
    QSpinBox* Width;           // 1 .. MaxExportSide
    QLabel* Times;             // "×" between the boxes
    QSpinBox* Height;          // 1 .. MaxExportSide
    QPushButton* OkButton;     // "OK": export at this size (default button)
    QPushButton* CancelButton; // the Cancel caption: no export
};

} // namespace vortexa
