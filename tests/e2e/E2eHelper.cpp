// Checks for the end-to-end runs of scripts/e2e.sh, which drive the real
// programs in a virtual X server:
//   e2e-helper find <screenshot.png> <picture.bmp|picture.png>
//       prints "x y" where the picture appears pixel for pixel in the
//       screenshot; fails when it does not;
//   e2e-helper same <a.bmp> <b.bmp>
//       fails unless the two bitmaps hold the same pixels;
//   e2e-helper drag <file>...
//       shows a small window at the screen's top left corner; a press on it
//       drags the files (a real XDND drag, driven by the pointer), and the
//       helper ends when the drag does, printing the action taken;
//   e2e-helper title
//       shows a window with an empty title after the application's name was
//       a caption, and prints the name the window manager sees.

#include "Bmp.h"
#include "Platform.h"
#include "TitleBar.h"

#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

QRgb rgb(core::Colour c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A BMP through the programs' own reader, anything else through Qt's.
core::Bitmap loadPicture(const std::string& path) {
    if (!path.ends_with(".png"))
        return core::loadBmp(path);
    QImage image;
    if (!image.load(QString::fromStdString(path)))
        throw std::runtime_error("cannot read " + path);
    image = image.convertToFormat(QImage::Format_RGB32);
    core::Bitmap picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            picture.setPixel(x, y, core::Colour(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16));
        }
    return picture;
}

bool matchesAt(const QImage& screen, const core::Bitmap& picture, int left, int top) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(top + y)) + left;
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] & 0xFFFFFF) != (rgb(picture.pixel(x, y)) & 0xFFFFFF))
                return false;
    }
    return true;
}

int find(const std::string& screenshot, const std::string& pictureFile) {
    QImage screen;
    if (!screen.load(QString::fromStdString(screenshot))) {
        std::fprintf(stderr, "cannot read %s\n", screenshot.c_str());
        return 1;
    }
    screen = screen.convertToFormat(QImage::Format_RGB32);
    const core::Bitmap picture = loadPicture(pictureFile);
    for (int top = 0; top + picture.height() <= screen.height(); ++top)
        for (int left = 0; left + picture.width() <= screen.width(); ++left)
            if (matchesAt(screen, picture, left, top)) {
                std::printf("%d %d\n", left, top);
                return 0;
            }
    std::fprintf(stderr, "%s does not show %s\n", screenshot.c_str(), pictureFile.c_str());
    return 1;
}

int same(const std::string& a, const std::string& b) {
    if (core::loadBmp(a) == core::loadBmp(b))
        return 0;
    std::fprintf(stderr, "%s and %s differ\n", a.c_str(), b.c_str());
    return 1;
}

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {}

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction ? "copied" : "ignored");
        QApplication::quit();
    }

private:
    QList<QUrl> urls_;
};

int dragFiles(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 2; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    DragSource source(urls);
    source.setWindowTitle(QStringLiteral("e2e drag source"));
    source.setGeometry(0, 0, 60, 60);
    source.show();
    return app.exec();
}

int emptyTitle(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::setApplicationTitle(QStringLiteral("Bad"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bad"));
    window.show();
    window.setWindowTitle(QString());
    QApplication::processEvents();
    const std::optional<QString> shown = ui::shownTitle(window);
    if (!shown) {
        std::fprintf(stderr, "no X11 window name\n");
        return 1;
    }
    std::printf("[%s]\n", shown->toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "find" && argc == 4)
            return find(argv[2], argv[3]);
        if (command == "same" && argc == 4)
            return same(argv[2], argv[3]);
        if (command == "drag" && argc >= 3)
            return dragFiles(argc, argv);
        if (command == "title" && argc == 2)
            return emptyTitle(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", command.c_str(), error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: e2e-helper find <screenshot.png> <picture.bmp|picture.png>\n"
                         "       e2e-helper same <a.bmp> <b.bmp>\n"
                         "       e2e-helper drag <file>...\n"
                         "       e2e-helper title\n");
    return 2;
}
