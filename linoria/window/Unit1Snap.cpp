// Snapping to key points: the checkable item of the tolerance box's context
// menu, its key "%", the remembered choice and the marker on the canvas.
#include "Unit1.h"

#include "Controls.h"
#include "Settings.h"

#include "Handler.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QSettings>
#include <QShortcut>

namespace linoria {

namespace {

// The remembered choice, off when missing.
bool rememberedSnapping() {
    const QSettings store(QString::fromUtf8(settings::SettingsOrganization),
                          QString::fromUtf8(settings::SettingsApplication));
    return store.value(QString::fromUtf8(settings::SnapToPointsKey), false).toBool();
}

void rememberSnapping(bool on) {
    QSettings store(QString::fromUtf8(settings::SettingsOrganization),
                    QString::fromUtf8(settings::SettingsApplication));
    store.setValue(QString::fromUtf8(settings::SnapToPointsKey), on);
}

} // namespace

void TForm1::CreateSnapping() {
    SnapToPoints = new QAction(GroupBox5);
    SnapToPoints->setCheckable(true);
    // Its text comes with the other later texts (Unit1Language.cpp).
    GroupBox5->addAction(SnapToPoints);
    GroupBox5->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui::connectGuarded(SnapToPoints, ui::MenuChosen, this, &TForm1::SnapToPointsClick);
    auto* key = new QShortcut(QKeySequence(Qt::Key_Percent), this);
    key->setContext(Qt::WindowShortcut);
    ui::connectGuarded(key, &QShortcut::activated, this, &TForm1::SnapToPointsClick);
    SnapMark = new SnapMarker(Image3);
    SetSnapping(rememberedSnapping());
}

void TForm1::SnapToPointsClick() {
    SetSnapping(!Editor.Snapping);
    rememberSnapping(Editor.Snapping);
}

void TForm1::SetSnapping(bool on) {
    Editor.Snapping = on;
    SnapToPoints->setChecked(on);
    GroupBox5->setAccessibleDescription(on ? SnapText : QString());
    if (!on)
        SnapMark->hide();
}

void TForm1::ShowSnapMarker(int x, int y) {
    if (const auto target = Editor.SnapTarget(x, y, CurrentTool(), CurrentStyle()))
        SnapMark->showAt(target->X, target->Y);
    else
        SnapMark->hide();
}

} // namespace linoria
