#pragma once
// The explorer as the program starts it: the main window and the About
// window created in a start-up folder that holds the shipped data files,
// with every box and file dialog scripted.

#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include "Desktop.h"
#include "ImageWidget.h"
#include "Platform.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

inline const QStringList ShippedFiles = {"Vortexa.ini", "cestina.lng", "english.lng", "About.txt"};

class ExplorerWindow : public ScriptedDialogs {
protected:
    ExplorerWindow() {
        startup.copyFrom(QStringLiteral(VORTEXA_DATA_DIR), ShippedFiles);
        // Windows closed by the tests must not end the test program.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    ~ExplorerWindow() override {
        stop();
        QApplication::setQuitOnLastWindowClosed(true);
        ui::setApplicationTitle(QStringLiteral("Vortexa"));
        // A language file may have translated Qt's own texts.
        ui::setQtTextsLocale({});
        EXPECT_EQ(unscriptedFileDialogs, 0) << "unexpected file dialog";
    }

    // Creates both windows as the program does, in the start-up folder.
    void start() {
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(startup.path());
        form = std::make_unique<vortexa::TForm1>();
        about = std::make_unique<vortexa::TForm2>(form.get());
        form->SetAboutWindow(about.get());
        QDir::setCurrent(cwd);
    }

    // Shows the main window so that it gets its design client size and its
    // first picture.
    void startShown() {
        start();
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Client->size(), QSize(540, 452));
    }

    void stop() {
        about.reset(); // a child of the main window: first
        form.reset();
    }

    QString path(const QString& name) const { return startup.path(name); }
    void write(const QString& name, const std::string& bytes) const { startup.write(name, bytes); }

    core::Colour topLeft() const { return form->Image1->picture().pixel(0, 0); }
    QString status() const { return form->StatusBar1->text(); }
    std::vector<std::string> editTexts(std::initializer_list<QLineEdit*> edits) const {
        std::vector<std::string> out;
        for (QLineEdit* e : edits)
            out.push_back(e->text().toStdString());
        return out;
    }
    std::vector<std::string> planeTexts() const {
        return editTexts({form->Edit1, form->Edit2, form->Edit3, form->Edit4});
    }
    std::vector<std::string> newtonTexts() const {
        return editTexts({form->Edit7, form->Edit8, form->Edit9});
    }
    // Leaves the picture, status line and gauge recognisably stale.
    void markStale() {
        form->Image1->picture().fill(0x123456);
        form->StatusBar1->setText(QStringLiteral("stale"));
        form->Gauge1->setValue(7);
    }
    bool stale() const {
        return topLeft() == 0x123456 && status() == QStringLiteral("stale") &&
               form->Gauge1->value() == 7;
    }

    TempFolder startup;
    std::unique_ptr<vortexa::TForm1> form;
    std::unique_ptr<vortexa::TForm2> about;
};

// The explorer shown (and so laid out and rendered once), with message texts
// that tell the messages apart.
class ShownWindow : public ExplorerWindow {
protected:
    void SetUp() override {
        start();
        form->Label13->setText(QStringLiteral("Not a number"));
        form->Label18->setText(QStringLiteral("Zoomed in"));
        form->Label19->setText(QStringLiteral("Zoomed out"));
        form->Label20->setText(QStringLiteral("Quit?"));
        form->Label21->setText(QStringLiteral("Defaults restored"));
        form->show();
        QApplication::processEvents();
    }
};
