#include "IterationEdit.h"

#include "Render.h"

namespace vortexa {

IterationEdit::IterationEdit(QWidget* parent) : QSpinBox(parent) {
    setRange(MinIterations, MaxIterationLimit);
}

int IterationEdit::limit() const {
    return valueFromText(text());
}

int IterationEdit::takeLimit() {
    const int taken = limit();
    setValue(taken);
    return taken;
}

QValidator::State IterationEdit::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

int IterationEdit::valueFromText(const QString& text) const {
    return iterationLimit(text.toStdString());
}

QAbstractSpinBox::StepEnabled IterationEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

} // namespace vortexa
