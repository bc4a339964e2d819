// Back and Forward through the views the Compute command has drawn.

#include "Unit1.h"

#include "DeepViewFile.h"
#include "Handler.h"
#include "Language.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <algorithm>

namespace vortexa {

namespace {

// The boxes that hold a view, Edit1..Edit9 in order.
std::array<QLineEdit*, 9> viewBoxes(const TForm1& f) {
    return {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9};
}

// Sets a flag for a scope and puts its old value back however the scope ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

void TForm1::CreateHistory() {
    // Their texts are set with the other later texts (Unit1Language.cpp).
    auto item = [this](Qt::Key key) {
        QAction* a = Pkazy1->addAction(QString());
        a->setShortcut(QKeySequence(Qt::ALT | key));
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    Pkazy1->addSeparator();
    Zpt1 = item(Qt::Key_Left);
    Vped1 = item(Qt::Key_Right);
    ui::connectGuarded(Zpt1, &QAction::triggered, this, &TForm1::Zpt1Click);
    ui::connectGuarded(Vped1, &QAction::triggered, this, &TForm1::Vped1Click);
    EnableHistoryItems();
}

void TForm1::RecordView() {
    if (RestoringView)
        return;
    ViewRecord view;
    view.set = ChosenSet();
    view.iterations = MaxIterations;
    const auto boxes = viewBoxes(*this);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        view.boxes[i] = boxes[i]->text().toStdString();
    view.referenceWidth = ReferenceWidth;
    view.referenceHeight = ReferenceHeight;
    if (const std::optional<deep::DeepView> exact = View.exact())
        view.deepView = deep::writeDeepViewFile(*exact);
    History.record(view);
    EnableHistoryItems();
}

void TForm1::Zpt1Click() {
    const ViewRecord* view = History.back();
    EnableHistoryItems();
    if (view)
        ShowView(*view);
}

void TForm1::Vped1Click() {
    const ViewRecord* view = History.forward();
    EnableHistoryItems();
    if (view)
        ShowView(*view);
}

// Puts the view back into the controls and draws it; the drawing is the
// history's own and records nothing.
void TForm1::ShowView(const ViewRecord& view) {
    {
        // Like opening a file: the set's button shows its boxes, no reset.
        const FlagScope loading(LoadingFile);
        SetSetSelected(RadioButton1, view.set == SetKind::Mandelbrot);
        SetSetSelected(RadioButton2, view.set == SetKind::Julia);
        SetSetSelected(RadioButton3, view.set == SetKind::Newton);
    }
    SpinEdit1->setValue(view.iterations);
    const auto boxes = viewBoxes(*this);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        SetBoxText(boxes[i], QString::fromStdString(view.boxes[i]));
    ReferenceWidth = view.referenceWidth;
    ReferenceHeight = view.referenceHeight;
    // A deep view comes back exactly, not from its rounded boxes.
    if (view.deepView.empty()) {
        View.dropExact();
    } else {
        const deep::DeepView exact = deep::readDeepViewFile(view.deepView);
        View.showExact(exact, true);
        // An automatic limit comes back as that picture had it.
        if (FixedDeepLimit == 0)
            FollowedDeepLimit = exact.limit;
    }
    const FlagScope restoring(RestoringView);
    SpeedButton4Click();
}

void TForm1::EnableHistoryItems() {
    Zpt1->setEnabled(History.canGoBack());
    Vped1->setEnabled(History.canGoForward());
}

} // namespace vortexa
