#pragma once
// The spin edit of the iteration limit. Like the spin edit of the platform the
// program was designed on, it lets the user type any text; the text stands for
// the limit vortexa::iterationLimit gives it (below the range the lowest,
// above it the highest, not a whole number the lowest). The arrows and the Up
// and Down keys step from that limit within the range.

#include <QSpinBox>

namespace vortexa {

class IterationEdit : public QSpinBox {
public:
    explicit IterationEdit(QWidget* parent = nullptr);

    // The limit the text stands for; the text stays as typed.
    int limit() const;
    // The limit the text stands for, shown from now on as the text.
    int takeLimit();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    // Both arrows always work; at an end of the range they keep the value.
    StepEnabled stepEnabled() const override;
};

} // namespace vortexa
