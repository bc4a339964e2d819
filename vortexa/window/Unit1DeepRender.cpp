// Deep views, their render: which view is drawn (the exact view or the
// fields'), the deep engine on a worker, and the deep iteration limit.

#include "Unit1.h"

#include "DeepBatch.h"
#include "DeepNavigation.h"
#include "DeepPainter.h"
#include "DeepScene.h"
#include "Dialogs.h"
#include "FollowedLimit.h"
#include "Handler.h"
#include "ImageWidget.h"
#include "Navigation.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace vortexa {

namespace {

constexpr int DeepBand = 8; // rows painted between two progress reports

} // namespace

std::string TForm1::DeepBoxNumber(const QLineEdit* edit, double value, const char* field) {
    try {
        return deep::normalizedNumber(edit->text().trimmed().toStdString(), field);
    } catch (const deep::DeepViewError&) {
        return deep::exactText(value); // a form only the run-time reads
    }
}

// The automatic deep limit is what the last picture judged, or the depth's
// rule before any; it never falls below the box's value.
std::uint32_t TForm1::DeepLimitFor(const deep::DeepView& view) const {
    if (FixedDeepLimit > 0)
        return FixedDeepLimit;
    const std::uint32_t automatic =
        FollowedDeepLimit > 0 ? FollowedDeepLimit : deep::automaticLimit(view);
    return std::max(automatic, std::uint32_t(std::max(1, MaxIterations)));
}

QString TForm1::FlatColoursNote(std::uint32_t limit) {
    if (FlatColoursSaid || ChosenPalette != Palette::Classic || limit <= 255)
        return QString();
    FlatColoursSaid = true;
    return QStringLiteral("  ") + FlatColoursText->text();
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
    // Another text in a box puts the fields in charge of what it shows.
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4})
        connect(box, &QLineEdit::textChanged, this, [this] { View.rectangleEdited(); });
    for (QLineEdit* box : {Edit5, Edit6})
        connect(box, &QLineEdit::textChanged, this, [this] { View.juliaEdited(); });
    // Colours end the Settings menu; the View submenu's own items come first.
    Zobrazit->addSeparator();
    DeepLimit1 = Zobrazit->addAction(QString());
    ui::connectGuarded(DeepLimit1, ui::MenuChosen, this, &TForm1::DeepLimit1Click);
    DeepLimitText = messageLabel(Client);
    DeepAutoText = messageLabel(Client);
    DeepLimitPrompt = messageLabel(Client);
    DeepDigitsText = messageLabel(Client);
    DeepFileType = messageLabel(Client);
    PictureViewType = messageLabel(Client);
    FlatColoursText = messageLabel(Client);
}

std::optional<deep::DeepView> TForm1::DeepViewToDraw() {
    const std::optional<SetKind> set = ChosenSet();
    if (!isPlaneSet(set)) {
        View.dropExact();
        return std::nullopt;
    }
    std::optional<deep::DeepView> exact = View.exact();
    deep::DeepView view = exact ? *exact : deep::deepViewOfPlane(View.lastExact(), View.plane());
    if (!View.exactJulia()) {
        view.juliaRe = DeepBoxNumber(Edit5, View.juliaRe(), "julia-re");
        view.juliaIm = DeepBoxNumber(Edit6, View.juliaIm(), "julia-im");
    }
    view.set = set == SetKind::Julia ? SetKind::Julia : SetKind::Mandelbrot;
    View.dropExact();
    // The followed limit and the last orbits hold only while the views stay
    // deep.
    const std::uint32_t followed = std::exchange(FollowedDeepLimit, 0);
    auto scene = std::exchange(DeepSceneDrawn, nullptr);
    SpinEdit1->setToolTip(QString());
    try {
        deep::checkDeepView(view);
        if (!deep::belowTakeOver(view))
            return std::nullopt;
    } catch (const deep::DeepViewError&) {
        return std::nullopt; // an empty or flipped rectangle: the fields draw it
    }
    FollowedDeepLimit = followed;
    DeepSceneDrawn = std::move(scene);
    view.limit = DeepLimitFor(view);
    View.showExact(view, true);
    return view;
}

bool TForm1::MoveDeepView(const std::function<deep::DeepView(const deep::DeepView&)>& move) {
    const std::optional<deep::DeepView> shown = ShownDeepView();
    if (!shown)
        return false;
    DeepMovedTo = move(*shown);
    ShowExactView(*DeepMovedTo, false);
    return true;
}

void TForm1::ShowExactView(const deep::DeepView& view, bool julia) {
    SetPlaneView(deep::roundedPlane(view, ImageWidth, ImageHeight));
    View.showExact(view, julia);
}

std::optional<deep::DeepView> TForm1::ShownDeepView() const {
    if (!isPlaneSet(ChosenSet()))
        return std::nullopt;
    return View.exact();
}

// The picture vortexa-render paints for the view at the window's size, on a
// worker: a quarter-size picture first, enlarged, so that the next zoom can
// be aimed, then the picture a band at a time so that the gauge moves. Both
// come from one reference orbit and one colour cycle. After a move the orbit
// may be the last picture's, which may change a few chaotic pixels: the
// notch is answered sooner.
void TForm1::RenderDeep(const deep::DeepView& view) {
    SetStatus(QString());
    ShowProgress(0);
    DeepLimitInUse = view.limit;
    DeepDrawn = view;
    DeepCommandStatus.clear();
    // A view moved from the last picture may draw from its orbits.
    std::shared_ptr<const deep::DeepScene> earlier;
    if (DeepMovedTo && DeepMovedTo->set == view.set && DeepMovedTo->re == view.re &&
        DeepMovedTo->im == view.im && DeepMovedTo->width == view.width)
        earlier = DeepSceneDrawn;
    DeepMovedTo.reset();
    deep::DeepPicture picture;
    picture.width = ImageWidth;
    picture.height = ImageHeight;
    picture.palette = ChosenPalette;
    picture.style = ChosenStyle;
    StartDeepWork([=, this](const std::atomic<bool>* cancel, const DeepPost& post) {
        const int width = picture.width, height = picture.height;
        const int cw = std::max(1, width / 4), ch = std::max(1, height / 4);
        auto small = std::make_shared<core::Bitmap>(cw, ch);
        auto full = std::make_shared<core::Bitmap>(width, height);
        std::unique_ptr<BandPainter> painter;
        if (deep::belowTakeOver(view)) {
            // The picture's scene, from the last one's orbit after a move;
            // the preview draws from its orbit and tables.
            const auto scene = std::make_shared<const deep::DeepScene>(
                deep::DeepScene::explored(view, width, height, earlier.get(), cancel));
            post([this, scene] { DeepSceneDrawn = scene; });
            const deep::DeepColouring colouring =
                deep::resolvedColouring(*scene, picture.palette, picture.style, 0, 0, cancel);
            const auto coarse =
                std::make_shared<const deep::DeepScene>(view, cw, ch, *scene, cancel);
            deep::DeepPainter(coarse, colouring, 0, cancel, std::nullopt)
                .paintRows(0, ch, {small->data(), small->width(), 0}, {});
            painter =
                std::make_unique<deep::DeepPainter>(scene, colouring, 0, cancel, std::nullopt);
        } else {
            deep::DeepPicture coarse = picture;
            coarse.width = cw;
            coarse.height = ch;
            coarse.cancel = cancel;
            deep::deepPictureJob(view, coarse)
                .painter(std::nullopt, 1)
                ->paintRows(0, ch, {small->data(), small->width(), 0}, {});
            deep::DeepPicture whole = picture;
            whole.cancel = cancel;
            painter = deep::deepPictureJob(view, whole).painter(std::nullopt, 1);
        }
        post([this, small] { ShowCoarseDeepPicture(*small); });
        // The counts of a deep picture stay for the limit that follows it.
        auto counts = std::make_shared<std::vector<std::uint32_t>>();
        const bool counted = deep::belowTakeOver(view);
        if (counted)
            counts->resize(std::size_t(width) * std::size_t(height));
        const PixelSink sink{full->data(), full->width(), 0};
        for (int row = 0; row < height; row += DeepBand) {
            const int end = std::min(height, row + DeepBand);
            painter->paintRows(row, end, sink, {});
            if (counted)
                painter->countRows(row, end, counts->data() + std::ptrdiff_t(row) * width, width,
                                   {});
            post([this, percent = end * 100 / height] { ShowDeepProgress(percent); });
        }
        post([this, full, counts] { FinishDeepRender(*full, *counts); });
    });
}

void TForm1::StartDeepWork(
    std::function<void(const std::atomic<bool>* cancel, const DeepPost& post)> job) {
    StopDeepRender();
    DeepBusy = true;
    const int generation = ++DeepGeneration;
    DeepCancel = std::make_shared<std::atomic<bool>>(false);
    DeepDone = std::make_shared<std::atomic<bool>>(false);
    // The worker never touches the window: it posts its news, which a
    // later generation ignores.
    DeepPost post = [this, generation](std::function<void()> news) {
        {
            const std::lock_guard lock(DeepNewsMutex);
            DeepNews.emplace_back(generation, std::move(news));
        }
        QMetaObject::invokeMethod(this, "TakeDeepNews", Qt::QueuedConnection);
    };
    DeepWorker = std::thread(
        [this, job = std::move(job), post = std::move(post), cancel = DeepCancel, done = DeepDone] {
            struct MarkDone {
                std::atomic<bool>& done;
                ~MarkDone() { done.store(true); }
            } markDone{*done};
            try {
                job(cancel.get(), post);
            } catch (const RenderCancelled&) {
            } catch (const deep::DeepCancelled&) {
            } catch (const std::exception& e) {
                post([this, text = std::string(e.what())] {
                    DeepBusy = false;
                    FindingMinibrot = false;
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
    FindingMinibrot = false;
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
    for (int y = 0; y < ImageHeight; ++y)
        for (int x = 0; x < ImageWidth; ++x)
            RenderBitmap.setPixel(x, y,
                                  small.pixel(std::min(small.width() - 1, x / 4),
                                              std::min(small.height() - 1, y / 4)));
    ShowPicture(RenderBitmap);
}

void TForm1::FinishDeepRender(const core::Bitmap& picture,
                              const std::vector<std::uint32_t>& counts) {
    DeepBusy = false;
    RenderBitmap = picture;
    FinishRender();
    if (FixedDeepLimit == 0 && !counts.empty()) {
        FollowedDeepLimit =
            deep::followedLimit(counts, DeepLimitInUse, deep::automaticLimit(DeepDrawn));
        // A picture that asks for more is drawn again at once; the command's
        // message stays.
        if (FollowedDeepLimit > DeepLimitInUse && ShownDeepView()) {
            deep::DeepView deeper = DeepDrawn;
            deeper.limit = DeepLimitFor(deeper);
            View.showExact(deeper, false);
            DeepMovedTo = deeper;
            const QString said = DeepCommandStatus;
            RenderDeep(deeper);
            DeepCommandStatus = said;
            SetStatus(said);
            return;
        }
    }
    // The status line says the limit until the next command's message; the
    // iteration box's hint keeps it.
    QString limit = DeepLimitText->text() + QStringLiteral(" %1").arg(DeepLimitInUse);
    if (FixedDeepLimit == 0)
        limit += QStringLiteral(" ") + DeepAutoText->text();
    const bool commandSaid =
        !DeepCommandStatus.isEmpty() && !DeepCommandStatus.startsWith(Label5->text());
    SetStatus((commandSaid ? DeepCommandStatus : Label5->text() + QStringLiteral(" 100%")) +
              QStringLiteral("  ") + limit + FlatColoursNote(DeepLimitInUse));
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
    if (ShownDeepView() && Pocitat1->isChecked())
        SpeedButton4Click();
}

} // namespace vortexa
