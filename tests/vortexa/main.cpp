#include "NumberText.h"
#include "Platform.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Never a real display: boxes are scripted and windows paint off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The user's settings stay out of reach: the windows keep theirs in a
    // folder of the run's own.
    QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    // The texts of the examples are written with a decimal comma.
    core::setDecimalSeparator(',');
    ui::setApplicationTitle(QStringLiteral("Vortexa"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
