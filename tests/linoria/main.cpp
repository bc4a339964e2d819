#include "Settings.h"

#include "Platform.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Never a real display: boxes are scripted and windows paint off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setApplicationTitle(QString::fromUtf8(linoria::settings::ApplicationTitle));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
