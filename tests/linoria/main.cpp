#include "Settings.h"

#include "Platform.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Never a real display: boxes are scripted and windows paint off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The user's settings and recovery files stay out of reach: the windows
    // keep theirs in folders of the run's own.
    QTemporaryDir settings, state;
    if (!settings.isValid() || !state.isValid())
        return 1;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    ui::setApplicationTitle(QString::fromUtf8(linoria::settings::ApplicationTitle));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
