// Precise drawing: the measurements of the gesture under way in Panel3, the
// grid with its key, spacing and remembered state, the canvas's context
// menu and the Properties box of an object.
#include "Unit1.h"

#include "Controls.h"
#include "Properties.h"
#include "PropertiesDialog.h"
#include "Settings.h"

#include "Dialogs.h"
#include "Handler.h"
#include "NumberText.h"
#include "Place.h"
#include "RuntimeError.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QShortcut>

#include <algorithm>

namespace linoria {

namespace {

// QSettings cannot be copied; the object is built directly in the caller's variable or temporary,
// so this must remain a single return expression.
QSettings store() {
    return QSettings(QString::fromUtf8(settings::SettingsOrganization),
                     QString::fromUtf8(settings::SettingsApplication));
}

bool offeredSpacing(int spacing) {
    return std::ranges::find(TForm1::GridSpacings, spacing) != std::end(TForm1::GridSpacings);
}

// Gives the text ID of the first label; the others follow it in the order of the object's
// properties. ShowProperties turns None away beforehand, so the 0 is not used as an ID there.
int firstFieldId(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Line:
        return FirstLineFieldId;
    case ObjectKind::Ellipse:
        return FirstEllipseFieldId;
    case ObjectKind::Circle:
        return FirstCircleFieldId;
    case ObjectKind::None:
        break;
    }
    return 0;
}

// The template with %1, %2 and %3 replaced.
QString filled(QString text, const QString& a, const QString& b, const QString& c) {
    // With "'%1' is not between %2 and %3" and the texts 900, 0 and 500 this gives "'900' is not
    // between 0 and 500". A mark missing from a translation just drops its value.
    return text.replace(QLatin1String("%1"), a)
        .replace(QLatin1String("%2"), b)
        .replace(QLatin1String("%3"), c);
}

} // namespace

// Must run after CreateDesktop, which makes Button6Menu, and after CreateSnapping, which makes
// SnapMark: the SetGrid at the end may hide that marker. It must run before ApplyLanguage, which
// gives the items made here their texts.
void TForm1::CreatePrecision() {
    // The status line under the canvas is full; the measurements sit in the
    // free strip between the tool boxes and the file boxes.
    Panel3 = ui::place(new QLabel(this), 394, 161, 181, 22);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setTextFormat(Qt::PlainText);

    GridLines = new GridOverlay(Image3, Image3->picture());
    GridItem = new QAction(this);
    GridItem->setCheckable(true);
    GridItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    GridItem->setShortcutContext(Qt::WindowShortcut);
    // The window owns the action as well as the menus, so Ctrl+G works while they are closed.
    addAction(GridItem);
    ui::connectGuarded(GridItem, ui::MenuChosen, this, &TForm1::GridClick);
    GridSpacingMenu = new QMenu(this);
    auto* spacings = new QActionGroup(GridSpacingMenu);
    for (int spacing : GridSpacings) {
        QAction* item = GridSpacingMenu->addAction(QString::number(spacing));
        item->setCheckable(true);
        // SetGridSpacing finds the item to tick by this number, not by its text.
        item->setData(spacing);
        spacings->addAction(item);
        connect(item, &QAction::triggered, this, [this, spacing] {
            ui::guarded(this, [&] {
                SetGridSpacing(spacing);
                // Only a choice from the menu is stored; SetGridSpacing itself writes nothing, so
                // restoring the spacing at start does not save it again.
                store().setValue(QString::fromUtf8(settings::GridSpacingKey), spacing);
            });
        });
    }
    // CreateSnapping made the box show its actions as its context menu. The canvas menu gets the
    // same actions, so the ticks agree in both.
    GroupBox5->addAction(GridItem);
    GroupBox5->addAction(GridSpacingMenu->menuAction());

    Button6Menu->addSeparator();
    ExportGridItem = Button6Menu->addAction(QString());
    ExportGridItem->setCheckable(true);
    ui::connectGuarded(ExportGridItem, ui::MenuChosen, this,
                       [this] { ExportGridItem->setChecked(!ExportGridItem->isChecked()); });

    PropertiesItem = new QAction(this);
    ui::connectGuarded(PropertiesItem, ui::MenuChosen, this, &TForm1::PropertiesClick);
    CanvasMenu = new QMenu(this);
    CanvasMenu->addAction(PropertiesItem);
    CanvasMenu->addSeparator();
    CanvasMenu->addAction(GridItem);
    CanvasMenu->addMenu(GridSpacingMenu);
    Image3->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connectGuarded(Image3, &QWidget::customContextMenuRequested, this, &TForm1::ShowCanvasMenu);
    Image3->installEventFilter(this);

    const QSettings kept = store();
    const int spacing = kept.value(QString::fromUtf8(settings::GridSpacingKey)).toInt();
    // A missing or unreadable entry comes out as 0. Without the fallback SetGridSpacing would
    // ignore a number that is not offered and leave no item ticked.
    SetGridSpacing(offeredSpacing(spacing) ? spacing : DefaultGridSpacing);
    SetGrid(kept.value(QString::fromUtf8(settings::GridKey), false).toBool());
}

void TForm1::ShowMeasurement(int x, int y) {
    const Measurement m = Editor.Measure(x, y, CurrentTool(), CurrentStyle());
    Panel3->setText(
        QString::fromStdString(MeasurementText(m, MeasureWords, core::decimalSeparator())));
}

// The new state comes from Editor.Grid, not from the item's tick; SetGrid then brings the tick
// into line.
void TForm1::GridClick() {
    SetGrid(!Editor.Grid);
    store().setValue(QString::fromUtf8(settings::GridKey), Editor.Grid);
}

// Keeps the editor, the tick and the drawn lines in step. Change the grid through here, not
// through Editor.Grid alone.
void TForm1::SetGrid(bool on) {
    Editor.Grid = on;
    GridItem->setChecked(on);
    GridLines->setVisible(on);
    // The marker serves the grid and the key points alike, so it goes only when both are off.
    if (!on && !Editor.Snapping)
        SnapMark->hide();
}

void TForm1::SetGridSpacing(int spacing) {
    if (!offeredSpacing(spacing))
        return;
    Editor.GridSpacing = spacing;
    GridLines->setSpacing(spacing);
    for (QAction* item : GridSpacingMenu->actions())
        item->setChecked(item->data().toInt() == spacing);
}

// 0 stands for no grid. With a spacing of 10 the result is 10 only if the export item is ticked
// and the grid is on.
int TForm1::ExportedGrid() const {
    return ExportGridItem->isChecked() && Editor.Grid ? Editor.GridSpacing : 0;
}

void TForm1::ShowCanvasMenu(const QPoint& at) {
    if (Editor.GestureInProgress())
        return;
    // Remembered because popup() returns at once and PropertiesClick comes later, when the pointer
    // has left the object.
    MenuObject = Editor.ObjectAt(at.x(), at.y());
    PropertiesItem->setEnabled(MenuObject.Kind != ObjectKind::None);
    CanvasMenu->popup(Image3->mapToGlobal(at));
}

void TForm1::PropertiesClick() {
    ShowProperties(MenuObject);
}

// Reached from the menu and from a double-click, which may hit nothing, so the object is tested
// here again.
void TForm1::ShowProperties(ObjectRef object) {
    if (object.Kind == ObjectKind::None || Editor.GestureInProgress())
        return;
    const std::vector<double> shown = PropertiesOf(Editor.Doc, object);
    const int first = firstFieldId(object.Kind);
    QStringList labels, values;
    // The index i ties everything together: property, label, input field and limits all follow the
    // order of PropertiesOf.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        labels << PropertiesTexts[std::size_t(first) + i];
        values << QString::fromStdString(core::formatGeneral(shown[i]));
    }
    // The menu caption doubles as the title: "&Properties..." becomes "Properties".
    QString title = PropertiesItem->text();
    title.remove(QLatin1Char('&'));
    if (title.endsWith(QLatin1String("...")))
        title.chop(3);
    PropertiesDialog box(this, title, labels, values, PropertiesTexts[CancelId]);
    const char separator = core::decimalSeparator();
    // All fields are read before the drawing is touched. The first bad one is reported and
    // selected, and the remaining ones are not looked at.
    box.Check = [&] {
        std::vector<double> typed(shown.size());
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const std::string text = box.Fields[i]->text().toStdString();
            const FieldReading reading =
                ReadProperty(text, separator, object.Kind, int(i), typed[i]);
            if (reading == FieldReading::Valid)
                continue;
            // Refused in the style of the run-time's conversion error.
            if (reading == FieldReading::NotANumber) {
                ui::showUnhandled(&box, core::ConvertError::invalidFloat(text));
            } else {
                const QString bound =
                    QString::fromStdString(core::formatGeneral(PropertyLow(object.Kind, int(i))));
                const QString high =
                    QString::fromStdString(core::formatGeneral(PropertyHigh(object.Kind, int(i))));
                ui::showUnhandled(&box,
                                  core::RuntimeError(filled(PropertiesTexts[OutOfRangeId],
                                                            box.Fields[i]->text(), bound, high)
                                                         .toStdString()));
            }
            box.SelectField(int(i));
            return false;
        }
        // This is both the last test and the change itself: when Check returns true, the drawing
        // already holds the new values.
        if (!Editor.SetProperties(object, typed)) {
            ui::showUnhandled(&box, core::RuntimeError(PropertiesTexts[NoSizeId].toStdString()));
            box.SelectField(0);
            return false;
        }
        return true;
    };
    ui::showModal(box);
    // The drawing is altered only in Check, so a cancelled box has nothing to pass on to the
    // recovery file or the canvas.
    if (box.result() != QDialog::Accepted)
        return;
    DrawingChanged();
    RefreshCanvas();
}

// Only watches: the base class returns false, so Image3 still receives each of these events.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Image3)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // With the other tools a double-click is left to the drawing. The place is kept because
        // the pointer may move before the button is released.
        if (mouse->button() == Qt::LeftButton && CurrentTool() == Tool::Move) {
            DoubleClicked = true;
            DoubleClickAt = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // The filter sees the release before Image3 does. Opened right here, the box would be
        // refused, as the gesture would still count as in progress.
        if (DoubleClicked && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            DoubleClicked = false;
            // After the release has ended the move the double-click began.
            QMetaObject::invokeMethod(
                this,
                [this, at = DoubleClickAt] {
                    ui::guarded(this, [&] { ShowProperties(Editor.ObjectAt(at.x(), at.y())); });
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::Leave:
        // During a gesture the measurement stays, even with the pointer outside the canvas.
        if (!Editor.GestureInProgress())
            Panel3->clear();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace linoria
