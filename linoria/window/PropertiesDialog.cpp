/*
 * Builds a fixed-size box with a label and an edit field for each given label, stacked in rows
 * above OK and Cancel. Labels and Fields share one index, in the order of the given labels. OK
 * closes the box only when Check is unset or returns true; Cancel closes it without asking Check.
 */
#include "PropertiesDialog.h"

#include "Place.h"
#include "Platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace linoria {

namespace {

constexpr int ClientWidth = 220;
constexpr int RowHeight = 26;
constexpr int LabelWidth = 90;
constexpr int Margin = 12;

// A label's text as a screen reader names its field: no accelerator, no colon.
QString fieldName(QString label) {
    label.remove(QLatin1Char('&'));
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label.trimmed();
}

} // namespace

PropertiesDialog::PropertiesDialog(QWidget* parent, const QString& title, const QStringList& labels,
                                   const QStringList& values, const QString& cancel)
    : QDialog(parent) {
    setWindowTitle(title);
    ui::applyDesignFont(this);
    const int rows = int(labels.size());
    // With two labels the height is 12 + 2 * 26 + 8 + 25 + 12 = 109 pixels.
    setFixedSize(ClientWidth, Margin + rows * RowHeight + 8 + 25 + Margin);
    for (int i = 0; i < rows; ++i) {
        const int top = Margin + i * RowHeight;
        auto* label = ui::place(new QLabel(labels[i], this), Margin, top + 3, LabelWidth, 16);
        auto* field = ui::place(new QLineEdit(this), Margin + LabelWidth, top,
                                ClientWidth - 2 * Margin - LabelWidth, 22);
        // The labels decide the number of rows: a missing value leaves its field empty, a surplus
        // one is ignored.
        field->setText(i < values.size() ? values[i] : QString());
        field->setAccessibleName(fieldName(labels[i]));
        // The buddy lets the label's accelerator move the focus to the field.
        label->setBuddy(field);
        Labels.push_back(label);
        Fields.push_back(field);
    }
    const int buttonsTop = Margin + rows * RowHeight + 8;
    OkButton = ui::place(new QPushButton(QStringLiteral("OK"), this), 30, buttonsTop, 75, 25);
    OkButton->setDefault(true);
    CancelButton = ui::place(new QPushButton(cancel, this), 115, buttonsTop, 75, 25);
    // Check is looked up at the click, so it can be set after construction.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (!Check || Check())
            accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    if (!Fields.empty())
        SelectField(0);
}

// The index must be from 0 to Fields.size() - 1.
void PropertiesDialog::SelectField(int index) {
    Fields[std::size_t(index)]->setFocus();
    Fields[std::size_t(index)]->selectAll();
}

} // namespace linoria
