#pragma once
// The drawing editor's main window created in a start-up folder that holds
// the shipped language files, with every box and file dialog scripted.

#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include "Desktop.h"
#include "Unit1.h"

#include <QDir>
#include <QTest>

#include <memory>

class DrawingWindow : public ScriptedDialogs {
protected:
    DrawingWindow() { startup.copyFrom(QStringLiteral(LINORIA_DATA_DIR), {"cz.lng", "uk.lng"}); }
    // A language file may have translated Qt's own texts.
    ~DrawingWindow() override { ui::setQtTextsLocale({}); }

    // Creates the window in the start-up folder, not shown: nothing is read
    // yet.
    linoria::TForm1& create() {
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(startup.path());
        window = std::make_unique<linoria::TForm1>();
        QDir::setCurrent(cwd);
        return *window;
    }

    // Creates the window and shows it; the first activation runs the
    // initialisation.
    linoria::TForm1& start() {
        create();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    TempFolder startup;
    std::unique_ptr<linoria::TForm1> window;
};
