// Deep views: the exact view beside the double fields, its render by the
// deep engine, the deep iteration limit and the deep view files.

#include "Unit1.h"

#include "BandPainter.h"
#include "BatchRender.h"
#include "ComputeFields.h"
#include "DeepBatch.h"
#include "DeepNavigation.h"
#include "DeepViewFile.h"
#include "Dialogs.h"
#include "Handler.h"
#include "ImageWidget.h"
#include "Navigation.h"
#include "NumberText.h"
#include "Platform.h"
#include "TextFile.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vortexa {

namespace {

constexpr int DeepBand = 8; // rows painted between two progress reports

std::string boxNumber(const QLineEdit* edit, double value, const char* field) {
    try {
        return deep::normalizedNumber(edit->text().trimmed().toStdString(), field);
    } catch (const deep::DeepViewError&) {
        return deep::exactText(value); // a form only the run-time reads
    }
}

} // namespace

// The automatic deep limit never falls below the box's value.
std::uint32_t TForm1::DeepLimitFor(const deep::DeepView& view) const {
    if (FixedDeepLimit > 0)
        return FixedDeepLimit;
    return std::max(deep::automaticLimit(view), std::uint32_t(std::max(1, MaxIterations)));
}

void TForm1::CreateDeep() {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, [this] {
        if (DeepBusy) {
            StopDeepRender();
            SetStatus(QString());
        }
    });
    // Colours end the Settings menu; the View submenu's own items come first.
    Zobrazit->addSeparator();
    DeepLimit1 = Zobrazit->addAction(QString());
    ui::connectGuarded(DeepLimit1, ui::MenuChosen, this, &TForm1::DeepLimit1Click);
    auto message = [this] {
        auto* l = new QLabel(Client);
        l->hide();
        return l;
    };
    DeepLimitText = message();
    DeepAutoText = message();
    DeepLimitPrompt = message();
    DeepDigitsText = message();
    DeepFileType = message();
    PictureViewType = message();
}

std::optional<deep::DeepView> TForm1::DeepViewToDraw() {
    const std::optional<SetKind> set = ChosenSet();
    if (!isPlaneSet(set)) {
        DeepActive = false;
        return std::nullopt;
    }
    const std::array<QLineEdit*, 6> boxes{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
    auto boxesHold = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (boxes[i]->text() != DeepBoxTexts[i])
                return false;
        return true;
    };
    deep::DeepView view = ExactView;
    if (!(DeepActive && boxesHold(0, 4)))
        view = deep::deepViewOfPlane(ExactView, CurrentPlaneView());
    if (!(DeepActive && boxesHold(4, 6))) {
        view.juliaRe = boxNumber(Edit5, JuliaRe, "julia-re");
        view.juliaIm = boxNumber(Edit6, JuliaIm, "julia-im");
    }
    view.set = set == SetKind::Julia ? deep::DeepSet::Julia : deep::DeepSet::Mandelbrot;
    DeepActive = false;
    SpinEdit1->setToolTip(QString());
    try {
        deep::checkDeepView(view);
        if (!deep::belowTakeOver(view))
            return std::nullopt;
    } catch (const deep::DeepViewError&) {
        return std::nullopt; // an empty or flipped rectangle: the fields draw it
    }
    view.limit = DeepLimitFor(view);
    ExactView = view;
    DeepActive = true;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        DeepBoxTexts[i] = boxes[i]->text();
    return view;
}

bool TForm1::MoveDeepView(const std::function<deep::DeepView(const deep::DeepView&)>& move) {
    if (!DeepActive || !isPlaneSet(ChosenSet()))
        return false;
    const std::array<QLineEdit*, 4> boxes{Edit1, Edit2, Edit3, Edit4};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->text() != DeepBoxTexts[i])
            return false;
    ShowExactView(move(ExactView));
    return true;
}

void TForm1::ShowExactView(const deep::DeepView& view) {
    ExactView = view;
    SetPlaneView(deep::roundedPlane(view, ImageWidth, ImageHeight));
    DeepActive = true;
    const std::array<QLineEdit*, 4> boxes{Edit1, Edit2, Edit3, Edit4};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        DeepBoxTexts[i] = boxes[i]->text();
}

// The same job vortexa-render runs for the view at the window's size, on a
// worker: a quarter-size picture first, enlarged, so that the next zoom can
// be aimed, then the picture a band at a time so that the gauge moves.
void TForm1::RenderDeep(const deep::DeepView& view) {
    StopDeepRender();
    SetStatus(QString());
    ShowProgress(0);
    DeepLimitInUse = view.limit;
    DeepBusy = true;
    DeepCommandStatus.clear();
    const int generation = ++DeepGeneration;
    DeepCancel = std::make_shared<std::atomic<bool>>(false);
    DeepDone = std::make_shared<std::atomic<bool>>(false);
    deep::DeepPicture picture;
    picture.width = ImageWidth;
    picture.height = ImageHeight;
    picture.palette = ChosenPalette;
    picture.cancel = DeepCancel.get();
    // The worker never touches the window: it posts its news, which a
    // later generation ignores.
    auto post = [this, generation](std::function<void()> news) {
        {
            const std::lock_guard lock(DeepNewsMutex);
            DeepNews.emplace_back(generation, std::move(news));
        }
        QMetaObject::invokeMethod(this, "TakeDeepNews", Qt::QueuedConnection);
    };
    DeepWorker = std::thread([this, view, picture, post, cancel = DeepCancel, done = DeepDone] {
        struct MarkDone {
            std::atomic<bool>& done;
            ~MarkDone() { done.store(true); }
        } markDone{*done};
        try {
            deep::DeepPicture coarse = picture;
            coarse.width = std::max(1, picture.width / 4);
            coarse.height = std::max(1, picture.height / 4);
            auto small = std::make_shared<core::Bitmap>(coarse.width, coarse.height);
            deep::deepPictureJob(view, coarse)
                .painter(std::nullopt, 1)
                ->paintRows(0, coarse.height, {small->data(), small->width(), 0}, {});
            post([this, small] { ShowCoarseDeepPicture(*small); });
            auto full = std::make_shared<core::Bitmap>(picture.width, picture.height);
            const auto painter = deep::deepPictureJob(view, picture).painter(std::nullopt, 1);
            const PixelSink sink{full->data(), full->width(), 0};
            for (int row = 0; row < picture.height; row += DeepBand) {
                const int end = std::min(picture.height, row + DeepBand);
                painter->paintRows(row, end, sink, {});
                post([this, percent = end * 100 / picture.height] { ShowDeepProgress(percent); });
            }
            post([this, full] { FinishDeepRender(*full); });
        } catch (const RenderCancelled&) {
        } catch (const std::exception& e) {
            post([this, text = std::string(e.what())] {
                DeepBusy = false;
                SetStatus(QString::fromStdString(text));
            });
        }
    });
}

void TForm1::TakeDeepNews() {
    std::vector<std::pair<int, std::function<void()>>> news;
    {
        const std::lock_guard lock(DeepNewsMutex);
        news.swap(DeepNews);
    }
    for (const auto& [generation, item] : news)
        if (generation == DeepGeneration)
            ui::guarded(this, item);
}

void TForm1::StopDeepRender(bool wait) {
    if (DeepCancel)
        DeepCancel->store(true);
    ++DeepGeneration; // its news that wait in the queue are dropped
    DeepBusy = false;
    if (DeepWorker.joinable())
        RetiredDeepWorkers.push_back({std::move(DeepWorker), DeepDone});
    // A cancelled paint ends within a pixel; only an orbit being computed
    // keeps its worker, which then goes on without the window waiting.
    std::erase_if(RetiredDeepWorkers, [wait](RetiredWorker& r) {
        if (!wait && !r.done->load())
            return false;
        r.thread.join();
        return true;
    });
}

// The status line's text from the command (a zoom's message) comes back
// when the picture is done.
void TForm1::ShowDeepProgress(int percent) {
    if (DeepCommandStatus.isEmpty())
        DeepCommandStatus = StatusBar1->text();
    ShowProgress(percent);
}

void TForm1::ShowCoarseDeepPicture(const core::Bitmap& small) {
    if (DeepCommandStatus.isEmpty())
        DeepCommandStatus = StatusBar1->text();
    if (RenderBitmap.width() != ImageWidth || RenderBitmap.height() != ImageHeight)
        return;
    for (int y = 0; y < ImageHeight; ++y)
        for (int x = 0; x < ImageWidth; ++x)
            RenderBitmap.setPixel(x, y,
                                  small.pixel(std::min(small.width() - 1, x / 4),
                                              std::min(small.height() - 1, y / 4)));
    ShowPicture(RenderBitmap);
}

void TForm1::FinishDeepRender(const core::Bitmap& picture) {
    DeepBusy = false;
    if (picture.width() != RenderBitmap.width() || picture.height() != RenderBitmap.height())
        return; // the window was resized meanwhile
    RenderBitmap = picture;
    FinishRender();
    // The status line says the limit until the next command's message; the
    // iteration box's hint keeps it.
    QString limit = DeepLimitText->text() + QStringLiteral(" %1").arg(DeepLimitInUse);
    if (FixedDeepLimit == 0)
        limit += QStringLiteral(" ") + DeepAutoText->text();
    const bool commandSaid =
        !DeepCommandStatus.isEmpty() && !DeepCommandStatus.startsWith(Label5->text());
    SetStatus((commandSaid ? DeepCommandStatus : Label5->text() + QStringLiteral(" 100%")) +
              QStringLiteral("  ") + limit);
    SpinEdit1->setToolTip(limit);
}

void TForm1::DeepLimit1Click() {
    QDialog dialog(this);
    dialog.setWindowTitle(DeepLimit1->text().remove(QLatin1Char('&')));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(DeepLimitPrompt->text(), &dialog));
    auto* box = new QSpinBox(&dialog);
    box->setRange(0, int(deep::MaxDeepIterations));
    box->setValue(int(FixedDeepLimit));
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    box->setFocus();
    ui::showModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    FixedDeepLimit = std::uint32_t(box->value());
    if (DeepActive && Pocitat1->isChecked())
        SpeedButton4Click();
}

} // namespace vortexa

namespace vortexa {

namespace {

// The status message after a file command, as the parameter files show it.
QString fileMessage(const QLabel* first, const QString& path, const QLabel* last) {
    return first->text() + QStringLiteral(" \"") + path + QStringLiteral("\" ") + last->text();
}

bool namesDeepViewFile(const QString& path) {
    return path.endsWith(QString::fromUtf8(deep::DeepViewExtension.data(),
                                           qsizetype(deep::DeepViewExtension.size())),
                         Qt::CaseInsensitive);
}

} // namespace

std::optional<deep::DeepView> TForm1::ShownDeepView() const {
    if (!DeepActive || !isPlaneSet(ChosenSet()))
        return std::nullopt;
    const std::array<const QLineEdit*, 4> boxes{Edit1, Edit2, Edit3, Edit4};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->text() != DeepBoxTexts[i])
            return std::nullopt;
    return ExactView;
}

std::function<void(const BatchOptions&, const std::function<void(int)>&)>
TForm1::DeepExport(const deep::DeepView& view) const {
    return [view](const BatchOptions& options, const std::function<void(int)>& progress) {
        deep::DeepPicture picture;
        picture.width = options.width;
        picture.height = options.height;
        picture.palette = options.palette;
        picture.threads = options.threads;
        picture.cancel = options.cancel;
        renderPicture(options, deep::deepPictureJob(view, picture), progress);
    };
}

void TForm1::OfferDeepTypes() {
    const ui::FileType vtx{QStringLiteral("*.vtx"), QStringLiteral("*.vtx"), QStringLiteral("vtx")};
    const ui::FileType deepType{DeepFileType->text(), QStringLiteral("*.vtxd"),
                                QStringLiteral("vtxd")};
    // The save dialog's first entry is the type selected: the deep one while
    // the view is deep.
    if (ShownDeepView()) {
        SaveDialog1.FilterName = deepType.name;
        SaveDialog1.FilterPattern = deepType.pattern;
        SaveDialog1.DefaultExt = deepType.extension;
        SaveDialog1.MoreTypes = {vtx};
    } else {
        SaveDialog1.FilterName = SaveDialog1.FilterPattern = vtx.pattern;
        SaveDialog1.DefaultExt = vtx.extension;
        SaveDialog1.MoreTypes = {deepType};
    }
    OpenDialog1.MoreTypes = {
        deepType, {PictureViewType->text(), QStringLiteral("*.png"), QStringLiteral("png")}};
}

bool TForm1::SaveDeepViewFile() {
    if (!namesDeepViewFile(CurrentFileName))
        return false;
    std::optional<deep::DeepView> view = ShownDeepView();
    if (!view) {
        // A view the fields decide: its centre and width, exactly.
        const std::optional<SetKind> set = ChosenSet();
        if (!isPlaneSet(set))
            throw std::runtime_error("a Newton view has no deep form");
        readComputeFields(
            {Edit1->text().toStdString(), Edit3->text().toStdString(), Edit2->text().toStdString(),
             Edit4->text().toStdString(), Edit5->text().toStdString(), Edit6->text().toStdString(),
             Edit7->text().toStdString(), Edit8->text().toStdString(), Edit9->text().toStdString()},
            {XFrom, YFrom, XTo, YTo, JuliaRe, JuliaIm, CentreX, CentreY, SizeConstant});
        view = deep::deepViewOfPlane(ExactView, CurrentPlaneView());
        view->set = set == SetKind::Julia ? deep::DeepSet::Julia : deep::DeepSet::Mandelbrot;
        view->juliaRe = boxNumber(Edit5, JuliaRe, "julia-re");
        view->juliaIm = boxNumber(Edit6, JuliaIm, "julia-im");
        view->limit = std::uint32_t(SpinEdit1->limit());
    }
    core::saveFileAtomically(ui::localPath(CurrentFileName), deep::writeDeepViewFile(*view));
    SetStatus(fileMessage(Label8, CurrentFileName, Label9));
    return true;
}

bool TForm1::OpenDeepViewFile(const QString& FileName) {
    const std::string path = ui::localPath(FileName);
    // A FIFO or a device is refused here, before any stream waits on it.
    core::InputFile file(path);
    const std::string start = file.readAt(0, 8);
    std::optional<deep::DeepView> view;
    if (start.starts_with("\x89PNG")) {
        std::ifstream in(path, std::ios::binary);
        view = deep::readPngDeepView(in);
        // A picture of a parameter file keeps that file's lines instead.
        if (!view)
            return false;
    } else if (deep::DeepViewMagic.starts_with(start) && start.size() == 8) {
        view = deep::readDeepViewFile(file.readAll(deep::MaxDeepViewFileBytes));
    } else {
        return false;
    }

    LoadingFile = true;
    struct ClearLoading {
        bool& flag;
        ~ClearLoading() { flag = false; }
    } clearLoading{LoadingFile};
    // The file's limit draws it, as vortexa-render does, until changed.
    FixedDeepLimit = view->limit;
    SpinEdit1->setValue(int(std::min<std::uint32_t>(view->limit, 500)));
    // Rounded to doubles (a constant below double's range reads as 0).
    WriteNumber(Edit5, core::parseFloat(deep::normalizedNumber(view->juliaRe, "julia-re"), '.'));
    WriteNumber(Edit6, core::parseFloat(deep::normalizedNumber(view->juliaIm, "julia-im"), '.'));
    const bool julia = view->set == deep::DeepSet::Julia;
    SetSetSelected(RadioButton1, !julia);
    SetSetSelected(RadioButton2, julia);
    SetSetSelected(RadioButton3, false);
    ShowExactView(*view);
    DeepBoxTexts[4] = Edit5->text();
    DeepBoxTexts[5] = Edit6->text();
    // The open message outlasts the render it starts, as a zoom's does.
    const QString opened = fileMessage(Label8, FileName, Label11);
    SetStatus(opened);
    if (Pocitat1->isChecked()) {
        SpeedButton4Click();
        SetStatus(opened);
    }
    return true;
}

} // namespace vortexa
