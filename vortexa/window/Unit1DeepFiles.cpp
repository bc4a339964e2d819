// Deep views, their files: the deep view file and the PNG picture with a
// view, opened and saved, and the export of a deep view.

#include "Unit1.h"

#include "BatchRender.h"
#include "ComputeFields.h"
#include "DeepBatch.h"
#include "DeepNavigation.h"
#include "DeepViewFile.h"
#include "Dialogs.h"
#include "NumberText.h"
#include "Platform.h"
#include "TextFile.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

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

std::function<void(const BatchOptions&, const std::function<void(int)>&)>
TForm1::DeepExport(const deep::DeepView& view) const {
    return [view](const BatchOptions& options, const std::function<void(int)>& progress) {
        deep::DeepPicture picture;
        picture.width = options.width;
        picture.height = options.height;
        picture.palette = options.palette;
        picture.style = options.style;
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
            View.fields());
        view = deep::deepViewOfPlane(View.lastExact(), View.plane());
        view->set = set == SetKind::Julia ? SetKind::Julia : SetKind::Mandelbrot;
        view->juliaRe = DeepBoxNumber(Edit5, View.juliaRe(), "julia-re");
        view->juliaIm = DeepBoxNumber(Edit6, View.juliaIm(), "julia-im");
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

    // The file's limit draws it, as vortexa-render does, until changed.
    FixedDeepLimit = view->limit;
    // The open message outlasts the render it starts, as a zoom's does.
    GoToDeepView(*view, fileMessage(Label8, FileName, Label11));
    return true;
}

void TForm1::GoToDeepView(const deep::DeepView& view, const QString& message) {
    LoadingFile = true;
    struct ClearLoading {
        bool& flag;
        ~ClearLoading() { flag = false; }
    } clearLoading{LoadingFile};
    SpinEdit1->setValue(int(std::min<std::uint32_t>(view.limit, 500)));
    // Rounded to doubles (a constant below double's range reads as 0).
    WriteNumber(Edit5, core::parseFloat(deep::normalizedNumber(view.juliaRe, "julia-re"), '.'));
    WriteNumber(Edit6, core::parseFloat(deep::normalizedNumber(view.juliaIm, "julia-im"), '.'));
    const bool julia = view.set == SetKind::Julia;
    SetSetSelected(RadioButton1, !julia);
    SetSetSelected(RadioButton2, julia);
    SetSetSelected(RadioButton3, false);
    ShowExactView(view, true);
    SetStatus(message);
    if (Pocitat1->isChecked()) {
        // The note on flat original colours, if this picture gave it, stays
        // after the message.
        const bool flatSaid = FlatColoursSaid;
        SpeedButton4Click();
        SetStatus(message + (FlatColoursSaid && !flatSaid
                                 ? QStringLiteral("  ") + FlatColoursText->text()
                                 : QString()));
    }
}

} // namespace vortexa
