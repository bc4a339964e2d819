// The project files opened last, in "Otevřít"'s context menu, and files
// dropped on the window: both open as "Otevřít" opens a file.
#include "Unit1.h"

#include "Drop.h"
#include "Handler.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace linoria {

namespace {

// A button's context menu: the right button, and the menu key or Shift+F10
// while the button has the focus.
QMenu* contextMenuOf(QPushButton* button) {
    auto* menu = new QMenu(button);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QWidget::customContextMenuRequested, menu,
                     [button, menu](const QPoint& at) { menu->popup(button->mapToGlobal(at)); });
    return menu;
}

} // namespace

void TForm1::CreateDesktop() {
    auto message = [this] {
        auto* l = new QLabel(this);
        l->hide();
        return l;
    };
    RecentGoneText = message();
    DropRefusedText = message();

    Button5Menu = contextMenuOf(Button5);
    ClearRecentItem = new QAction(this);
    ui::connectGuarded(ClearRecentItem, ui::MenuChosen, this, &TForm1::ClearRecentClick);
    connect(Button5Menu, &QMenu::aboutToShow, this, &TForm1::FillRecentMenu);
    FillRecentMenu();

    Button6Menu = contextMenuOf(Button6);
    ExportItem = Button6Menu->addAction(QString());
    ui::connectGuarded(ExportItem, ui::MenuChosen, this, &TForm1::Button6Click);
    CopyItem = Button6Menu->addAction(QString());
    CopyItem->setShortcut(QKeySequence::Copy);
    ui::connectGuarded(CopyItem, ui::MenuChosen, this, &TForm1::CopyPicture);
    Button6Menu->addSeparator();
    PrintItem = Button6Menu->addAction(QString());
    PrintItem->setShortcut(QKeySequence::Print);
    ui::connectGuarded(PrintItem, ui::MenuChosen, this, [this] { PrintDrawing(false); });
    PrintTrueSizeItem = Button6Menu->addAction(QString());
    ui::connectGuarded(PrintTrueSizeItem, ui::MenuChosen, this, [this] { PrintDrawing(true); });
    PreviewItem = Button6Menu->addAction(QString());
    ui::connectGuarded(PreviewItem, ui::MenuChosen, this, &TForm1::PreviewDrawing);
    // The keys work on the whole window, the menu closed.
    for (QAction* item : {CopyItem, PrintItem}) {
        item->setShortcutContext(Qt::WindowShortcut);
        addAction(item);
    }
    setAcceptDrops(true);
}

void TForm1::FillRecentMenu() {
    ui::fillRecentMenu(
        *Button5Menu, Recent.files(),
        {[this](const QString& file) { ui::guarded(this, [&] { OpenRecentFile(file); }); },
         ClearRecentItem});
}

void TForm1::RememberFile(const QString& FileName) {
    Recent.add(FileName);
    FillRecentMenu();
}

void TForm1::ShowStatusText(const QString& text) {
    StatusText = text;
    Panel1->setText(text);
}

void TForm1::OpenRecentFile(const QString& FileName) {
    EndDrag();
    if (!QFileInfo(FileName).isFile()) {
        Recent.remove(FileName);
        FillRecentMenu();
        ShowStatusText(RecentGoneText->text() + QStringLiteral(" \"") + FileName +
                       QLatin1Char('"'));
        return;
    }
    // The next Open offers this file, as if it had been chosen there.
    OpenDialog1.FileName = FileName;
    OpenProject(FileName);
}

void TForm1::ClearRecentClick() {
    Recent.clear();
    FillRecentMenu();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Any drop of files is taken, so that a refused one can say why.
    Drops.answer(*event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    // Every move is answered anew, whichever control is under the pointer.
    Drops.answer(*event);
}

void TForm1::dropEvent(QDropEvent* event) {
    const ui::DroppedFile dropped = Drops.take(*event);
    if (dropped.kind == ui::DroppedFile::Kind::None)
        return;
    if (dropped.kind == ui::DroppedFile::Kind::Refused) {
        ShowStatusText(DropRefusedText->text());
        return;
    }
    ui::guarded(this, [&] {
        EndDrag();
        OpenDialog1.FileName = dropped.path;
        OpenProject(dropped.path);
    });
}

} // namespace linoria
