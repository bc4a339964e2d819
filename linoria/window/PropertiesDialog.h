#pragma once
// The Properties box: the defining numbers of one object (Properties.h), one
// labelled edit box each, with OK and Cancel. OK asks the window's check,
// which reads the boxes and either takes the values (the box closes as
// accepted) or refuses one in an error box and leaves the box open with that
// field selected. Shown modally through ui::showModal; Enter is OK and Esc
// Cancel; every field is named by its label for screen readers.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace linoria {

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // labels: one per field, such as "Začátek x:"; values: their texts.
    PropertiesDialog(QWidget* parent, const QString& title, const QStringList& labels,
                     const QStringList& values, const QString& cancel);

    // Runs at OK: true accepts the box.
    std::function<bool()> Check;

    std::vector<QLabel*> Labels;
    std::vector<QLineEdit*> Fields;
    QPushButton* OkButton;     // "OK" (default button)
    QPushButton* CancelButton; // leaves the drawing as it was

    // Selects a field's text and gives it the focus (after a refusal).
    void SelectField(int index);
};

} // namespace linoria
