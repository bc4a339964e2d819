#pragma once
// The size of an exported picture: width and height in pixels, each 1 to
// MaxExportSide, offered at the size of the window's image, and the samples
// each pixel averages (1 x 1 to 8 x 8, offered at 1 x 1). Shown modally
// through ui::showModal; accepted means "export at this size".

#include <QDialog>

class QComboBox;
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

    // title: the window's; prompt: the text before the two boxes;
    // samplesPrompt: the text before the samples' choice; cancel: the Cancel
    // button's caption.
    ExportSizeDialog(QWidget* parent, const QString& title, const QString& prompt,
                     const QString& samplesPrompt, const QString& cancel, int width, int height);

    // The samples per pixel along each side that the user chose.
    int samples() const;

    QLabel* Prompt;            // "Picture size in pixels:"
    QSpinBox* Width;           // 1 .. MaxExportSide
    QLabel* Times;             // "×" between the boxes
    QSpinBox* Height;          // 1 .. MaxExportSide
    QLabel* SamplesPrompt;     // "Samples per pixel:"
    QComboBox* Samples;        // "1 × 1" .. "8 × 8": supersampling, averaged in linear light
    QPushButton* OkButton;     // "OK": export at this size (default button)
    QPushButton* CancelButton; // the Cancel caption: no export
};

} // namespace vortexa
