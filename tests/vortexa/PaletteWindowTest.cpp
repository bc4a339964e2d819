// The Colours submenu in a real main window started beside the shipped data
// files: the palette and the colouring colour the picture and both exports,
// and the user's settings bring them back at the next start, never a
// parameter file.

#include "ExplorerWindow.h"
#include "RenderCommand.h"
#include "StartupFile.h"
#include "TestFiles.h"

#include "Bmp.h"
#include "ExportJob.h"
#include "ExportSizeDialog.h"
#include "Render.h"
#include "Unit1.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>

namespace {

using vortexa::ColourStyle;
using vortexa::EscapeColouring;
using vortexa::Palette;

class PaletteWindow : public ExplorerWindow {
protected:
    // Each test starts from a user who never chose a palette or a colouring.
    void SetUp() override { forgetPalette(); }
    void TearDown() override {
        stop();
        forgetPalette();
        EXPECT_EQ(boxTexts(), std::vector<QString>{});
    }
    static void forgetPalette() {
        for (const char* key : {"palette", "colouring", "reliefShading"})
            QSettings("Vortexa", "Vortexa").remove(key);
    }
    static QString storedPalette() {
        return QSettings("Vortexa", "Vortexa").value("palette").toString();
    }

    // The captions of the checked Colours items.
    QStringList checkedItems() const {
        QStringList out;
        for (QAction* a : form->Barvy->actions())
            if (a->isChecked())
                out << a->text();
        return out;
    }

    // The picture of the view the last Compute read, rendered here.
    core::Bitmap expectedPicture(Palette palette, const ColourStyle& style = {}) const {
        core::Bitmap b(form->ImageWidth, form->ImageHeight);
        const vortexa::PlaneView plane = form->View.plane();
        if (form->RadioButton1->isChecked())
            vortexa::renderMandelbrot(plane, form->MaxIterations, b, {}, palette, style);
        else if (form->RadioButton2->isChecked())
            vortexa::renderJulia(plane, form->View.juliaRe(), form->View.juliaIm(),
                                 form->MaxIterations, b, {}, palette, style);
        else
            vortexa::renderNewton(form->View.newton(), form->MaxIterations, b, {});
        return b;
    }
    bool pictureIs(Palette palette, const ColourStyle& style = {}) const {
        return form->Image1->picture() == expectedPicture(palette, style);
    }
};

TEST_F(PaletteWindow, ColoursEndTheSettingsMenuWithOneCheckMark) {
    startShown();
    const QList<QAction*> settings = form->Nastaven1->actions();
    ASSERT_GE(settings.size(), 3);
    EXPECT_EQ(settings.at(settings.size() - 3), form->Zobrazit->menuAction());
    EXPECT_TRUE(settings.at(settings.size() - 2)->isSeparator());
    EXPECT_EQ(settings.back(), form->Barvy->menuAction());
    // The palettes, then the colourings and relief shading.
    const QList<QAction*> items = form->Barvy->actions();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items.mid(0, 4),
              (QList<QAction*>{form->Barvy1, form->Barvy2, form->Barvy3, form->Barvy4}));
    EXPECT_TRUE(items.at(4)->isSeparator());
    EXPECT_EQ(items.mid(5), (QList<QAction*>{form->Poetkrok1, form->Plynul1, form->Vzdlenost1,
                                             form->Stnovnrelifu1}));
    for (QAction* a : items)
        EXPECT_TRUE(a->isCheckable() || a->isSeparator());

    const QString count = QStringLiteral("Poče&t kroků");
    EXPECT_EQ(checkedItems(), (QStringList{"&Původní barvy", count}))
        << "the design's colours at first";
    form->Barvy3->trigger();
    EXPECT_EQ(checkedItems(), (QStringList{"O&ceán", count}));
    form->Barvy3->trigger(); // choosing it again keeps it
    EXPECT_EQ(checkedItems(), (QStringList{"O&ceán", count}));
    form->Barvy1->trigger();
    EXPECT_EQ(checkedItems(), (QStringList{"&Původní barvy", count}));

    // The colourings are one choice; shading goes on and off beside it.
    form->Vzdlenost1->trigger();
    form->Vzdlenost1->trigger();
    EXPECT_EQ(checkedItems(), (QStringList{"&Původní barvy", "&Vzdálenost od hranice"}));
    form->Stnovnrelifu1->trigger();
    form->Plynul1->trigger();
    EXPECT_EQ(checkedItems(), (QStringList{"&Původní barvy", "P&lynulé", "&Stínování reliéfu"}));
    form->Stnovnrelifu1->trigger();
    form->Poetkrok1->trigger();
    EXPECT_EQ(checkedItems(), (QStringList{"&Původní barvy", count}));
}

TEST_F(PaletteWindow, TheChosenPaletteColoursThePictureAndSurvivesARestart) {
    startShown();
    EXPECT_TRUE(pictureIs(Palette::Classic));
    EXPECT_EQ(storedPalette(), QString()) << "nothing stored before a choice";

    // Compute at once draws the picture again in the palette chosen.
    form->Barvy2->trigger();
    EXPECT_TRUE(pictureIs(Palette::Fire));
    EXPECT_FALSE(form->Image1->picture() == expectedPicture(Palette::Classic));
    EXPECT_EQ(storedPalette(), QStringLiteral("fire"));

    stop();
    startShown();
    EXPECT_EQ(checkedItems(), (QStringList{"&Oheň", "Poče&t kroků"}));
    EXPECT_TRUE(pictureIs(Palette::Fire)) << "the first picture after the restart";
    form->RadioButton2->click();
    EXPECT_TRUE(pictureIs(Palette::Fire)) << "Julia";
    form->RadioButton3->click();
    EXPECT_TRUE(pictureIs(Palette::Classic)) << "Newton keeps its colours";

    // Without Compute at once the next Compute takes the palette.
    form->RadioButton1->click();
    form->Pocitat1Click();
    form->Barvy4->trigger();
    EXPECT_TRUE(pictureIs(Palette::Fire));
    form->SpeedButton4Click();
    EXPECT_TRUE(pictureIs(Palette::Rainbow));

    form->Barvy1->trigger();
    stop();
    startShown();
    EXPECT_EQ(checkedItems(), (QStringList{"&Původní barvy", "Poče&t kroků"}));
    EXPECT_TRUE(pictureIs(Palette::Classic));
    EXPECT_EQ(storedPalette(), QStringLiteral("classic"));

    // A setting no palette answers to leaves the design's colours.
    QSettings("Vortexa", "Vortexa").setValue("palette", "sepia");
    stop();
    startShown();
    EXPECT_EQ(checkedItems(), (QStringList{"&Původní barvy", "Poče&t kroků"}));
}

// A colouring and relief shading draw the picture again at once, come back
// at the next start, and File > Export gives vortexa-render's picture with
// the same options.
TEST_F(PaletteWindow, TheColouringDrawsThePictureAndSurvivesARestart) {
    startShown();
    const ColourStyle distance{EscapeColouring::Distance, std::nullopt};
    const ColourStyle shaded{EscapeColouring::Distance, 135.0};
    form->Vzdlenost1->trigger();
    EXPECT_TRUE(pictureIs(Palette::Classic, distance));
    EXPECT_FALSE(pictureIs(Palette::Classic)) << "the distance lights the picture";
    form->Barvy2->trigger();
    EXPECT_TRUE(pictureIs(Palette::Fire, distance));
    form->Stnovnrelifu1->trigger();
    EXPECT_TRUE(pictureIs(Palette::Fire, shaded));
    EXPECT_FALSE(pictureIs(Palette::Fire, distance)) << "the relief";

    stop();
    startShown();
    EXPECT_EQ(checkedItems(),
              (QStringList{"&Oheň", "&Vzdálenost od hranice", "&Stínování reliéfu"}));
    EXPECT_TRUE(pictureIs(Palette::Fire, shaded)) << "the first picture after the restart";
    form->RadioButton2->click();
    EXPECT_TRUE(pictureIs(Palette::Fire, shaded)) << "Julia";

    chosen.push_back(path("view.vtx"));
    form->Uloitjako1Click();
    modal = [](QDialog& window) {
        auto& size = dynamic_cast<vortexa::ExportSizeDialog&>(window);
        size.Width->setValue(120);
        size.Height->setValue(90);
        size.OkButton->click();
    };
    chosen.push_back(path("export.bmp"));
    form->Exportovatobrzek1->trigger();
    while (form->Export)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const std::string view = startup.file("view.vtx"), batch = startup.file("batch.bmp");
    ASSERT_EQ(render({"--palette=fire", "--colouring=distance", "--shade=135", "--size=120x90",
                      view, batch})
                  .status,
              0);
    EXPECT_EQ(readFile(startup.file("export.bmp")), readFile(batch)) << "byte for byte";
    ASSERT_EQ(render({"--palette=fire", "--size=120x90", view, batch}).status, 0);
    EXPECT_NE(readFile(startup.file("export.bmp")), readFile(batch));

    // Back to the count: the picture of the palette alone.
    form->Poetkrok1->trigger();
    form->Stnovnrelifu1->trigger();
    EXPECT_TRUE(pictureIs(Palette::Fire));
    stop();
    startShown();
    EXPECT_EQ(checkedItems(), (QStringList{"&Oheň", "Poče&t kroků"}));
}

// The bitmap export holds the palette's picture, which vortexa-render gives
// for the saved view with the same palette; the parameter file stays as the
// explorer always wrote it.
TEST_F(PaletteWindow, TheExportsUseThePaletteAndTheParameterFileDoesNot) {
    startShown();
    form->Barvy3->trigger();
    chosen.push_back(path("view.vtx"));
    form->Uloitjako1Click();
    chosen.push_back(path("window.bmp"));
    form->UloitjakoBMP1Click();
    EXPECT_EQ(readFile(startup.file("view.vtx")), parameterFile());
    const core::Bitmap exported = core::loadBmp(startup.file("window.bmp"));
    EXPECT_TRUE(exported == expectedPicture(Palette::Ocean));

    const std::string view = startup.file("view.vtx"), batch = startup.file("batch.bmp");
    ASSERT_EQ(render({"--palette", "ocean", view, batch}).status, 0);
    EXPECT_TRUE(core::loadBmp(batch) == exported);
    ASSERT_EQ(render({view, batch}).status, 0);
    EXPECT_TRUE(core::loadBmp(batch) == expectedPicture(Palette::Classic))
        << "the command line's own default";
}

TEST_F(PaletteWindow, TheItemsTakeTheirTextsFromTheLanguage) {
    startShown();
    EXPECT_EQ(form->Barvy->title(), QStringLiteral("&Barvy")) << "the shipped Czech file";
    form->Jazyk2Click();
    EXPECT_EQ(form->Barvy->title(), QStringLiteral("C&olours")) << "the shipped English file";
    EXPECT_EQ(form->Barvy4->text(), QStringLiteral("&Rainbow"));
    EXPECT_EQ(form->Vzdlenost1->text(), QStringLiteral("&Distance"));

    // Files written before the submenu existed, or naming some of it.
    const struct {
        const char* file;
        const char* bytes;
        const char* title;
        const char* first;
        const char* last;
        const char* shading;
    } rows[] = {
        {"old-cz.lng", "3\r\nNas&tavení\r\n", "&Barvy", "&Původní barvy", "&Duha",
         "&Stínování reliéfu"},
        {"old-en.lng", "3\r\n&Settings\r\n", "C&olours", "&Original colours", "&Rainbow",
         "Relief s&hading"},
        {"none.lng", "", "&Barvy", "&Původní barvy", "&Duha",
         "&Stínování reliéfu"}, // still the Czech menu
        {"some.lng", "3\r\n&Optionen\r\n61\r\n&Farben\r\n65\r\nRegenbogen\r\n211\r\nRelief\r\n",
         "&Farben", "&Original colours", "Regenbogen", "Relief"},
    };
    for (const auto& r : rows) {
        write(QString::fromUtf8(r.file), r.bytes);
        // Each file starts from the Czech menu of the design.
        form->Nastaven1->setTitle(QStringLiteral("Nas&tavení"));
        form->LoadLanguageFile(QStringLiteral("\\") + QString::fromUtf8(r.file));
        EXPECT_EQ(form->Barvy->title(), QString::fromUtf8(r.title)) << r.file;
        EXPECT_EQ(form->Barvy1->text(), QString::fromUtf8(r.first)) << r.file;
        EXPECT_EQ(form->Barvy4->text(), QString::fromUtf8(r.last)) << r.file;
        EXPECT_EQ(form->Stnovnrelifu1->text(), QString::fromUtf8(r.shading)) << r.file;
    }
}

} // namespace
