/*
 * Puts a text into one part of a control: setTextPart picks the part, and for captions setCaption
 * picks the setter by the control's runtime class.
 */
#include "TextTargets.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace ui {

namespace {

// A null control or one of another class is left unchanged.
void setCaption(QObject* control, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(text);
    } else if (auto* item = qobject_cast<QAction*>(control)) {
        item->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        label->adjustSize();
    }
}

} // namespace

void setTextPart(const TextTarget& target, const QString& text) {
    // Null for a QAction, which is no QWidget, so a menu item's entry may use Caption but none of
    // the hint, name or description parts.
    auto* widget = qobject_cast<QWidget*>(target.control);
    switch (target.part) {
    case TextPart::Caption:
        setCaption(target.control, text);
        break;
    case TextPart::Hint:
        widget->setToolTip(text);
        break;
    case TextPart::Name:
        widget->setAccessibleName(text);
        break;
    case TextPart::HintAndName:
        widget->setToolTip(text);
        widget->setAccessibleName(text);
        break;
    case TextPart::Description:
        widget->setAccessibleDescription(text);
        break;
    case TextPart::Message:
        // The cast is unchecked: a Message entry must point to a QLabel.
        static_cast<QLabel*>(target.control)->setText(text);
        break;
    }
}

} // namespace ui
