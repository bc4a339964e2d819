#include "ExportSizeDialog.h"

#include "Place.h"
#include "Platform.h"
#include "Supersample.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace vortexa {

namespace {

constexpr int ClientWidth = 212;
constexpr int ClientHeight = 122;

QSpinBox* sideBox(QWidget* parent, int left, int value) {
    auto* box = ui::place(new QSpinBox(parent), left, 32, 80, 22);
    box->setRange(1, ExportSizeDialog::MaxExportSide);
    box->setValue(value);
    box->setAccelerated(true);
    return box;
}

} // namespace

ExportSizeDialog::ExportSizeDialog(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& samplesPrompt, const QString& cancel, int width,
                                   int height)
    : QDialog(parent) {
    setWindowTitle(title);
    ui::applyDesignFont(this);
    setFixedSize(ClientWidth, ClientHeight);
    Prompt = ui::place(new QLabel(prompt, this), 12, 10, ClientWidth - 24, 16);
    Width = sideBox(this, 12, width);
    Times = ui::place(new QLabel(QStringLiteral("×"), this), 96, 32, 20, 22);
    Times->setAlignment(Qt::AlignCenter);
    Height = sideBox(this, 120, height);
    SamplesPrompt = ui::place(new QLabel(samplesPrompt, this), 12, 64, 104, 16);
    Samples = ui::place(new QComboBox(this), 120, 61, 80, 22);
    for (int n = 1; n <= MaxSupersample; ++n)
        Samples->addItem(QStringLiteral("%1 × %1").arg(n));
    SamplesPrompt->setBuddy(Samples);
    Samples->setAccessibleName(samplesPrompt);
    OkButton = ui::place(new QPushButton(QStringLiteral("OK"), this), 44, 92, 75, 25);
    OkButton->setDefault(true);
    CancelButton = ui::place(new QPushButton(cancel, this), 125, 92, 75, 25);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Width->setFocus();
    Width->selectAll();
}

int ExportSizeDialog::samples() const {
    return Samples->currentIndex() + 1;
}

} // namespace vortexa
