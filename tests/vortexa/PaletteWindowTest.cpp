// The Colours submenu in a real main window started beside the shipped data
// files: the palette colours the picture and both exports, and the user's
// setting brings it back at the next start, never a parameter file.

#include "ExplorerWindow.h"
#include "RenderCommand.h"
#include "StartupFile.h"
#include "TestFiles.h"

#include "Bmp.h"
#include "Render.h"
#include "Unit1.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <string>

namespace {

using vortexa::Palette;

class PaletteWindow : public ExplorerWindow {
protected:
    // Each test starts from a user who never chose a palette.
    void SetUp() override { forgetPalette(); }
    void TearDown() override {
        stop();
        forgetPalette();
        EXPECT_EQ(boxTexts(), std::vector<QString>{});
    }
    static void forgetPalette() { QSettings("Vortexa", "Vortexa").remove("palette"); }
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
    core::Bitmap expectedPicture(Palette palette) const {
        core::Bitmap b(form->ImageWidth, form->ImageHeight);
        const vortexa::PlaneView plane = form->View.plane();
        if (form->RadioButton1->isChecked())
            vortexa::renderMandelbrot(plane, form->MaxIterations, b, {}, palette);
        else if (form->RadioButton2->isChecked())
            vortexa::renderJulia(plane, form->View.juliaRe(), form->View.juliaIm(),
                                 form->MaxIterations, b, {}, palette);
        else
            vortexa::renderNewton(form->View.newton(), form->MaxIterations, b, {});
        return b;
    }
    bool pictureIs(Palette palette) const {
        return form->Image1->picture() == expectedPicture(palette);
    }
};

TEST_F(PaletteWindow, ColoursEndTheSettingsMenuWithOneCheckMark) {
    startShown();
    const QList<QAction*> settings = form->Nastaven1->actions();
    ASSERT_GE(settings.size(), 3);
    EXPECT_EQ(settings.at(settings.size() - 3), form->Zobrazit->menuAction());
    EXPECT_TRUE(settings.at(settings.size() - 2)->isSeparator());
    EXPECT_EQ(settings.back(), form->Barvy->menuAction());
    EXPECT_EQ(form->Barvy->actions(),
              (QList<QAction*>{form->Barvy1, form->Barvy2, form->Barvy3, form->Barvy4}));
    for (QAction* a : form->Barvy->actions())
        EXPECT_TRUE(a->isCheckable());

    EXPECT_EQ(checkedItems(), QStringList{"&Původní barvy"}) << "the design's colours at first";
    form->Barvy3->trigger();
    EXPECT_EQ(checkedItems(), QStringList{"O&ceán"});
    form->Barvy3->trigger(); // choosing it again keeps it
    EXPECT_EQ(checkedItems(), QStringList{"O&ceán"});
    form->Barvy1->trigger();
    EXPECT_EQ(checkedItems(), QStringList{"&Původní barvy"});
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
    EXPECT_EQ(checkedItems(), QStringList{"&Oheň"});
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
    EXPECT_EQ(checkedItems(), QStringList{"&Původní barvy"});
    EXPECT_TRUE(pictureIs(Palette::Classic));
    EXPECT_EQ(storedPalette(), QStringLiteral("classic"));

    // A setting no palette answers to leaves the design's colours.
    QSettings("Vortexa", "Vortexa").setValue("palette", "sepia");
    stop();
    startShown();
    EXPECT_EQ(checkedItems(), QStringList{"&Původní barvy"});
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

    // Files written before the submenu existed, or naming some of it.
    const struct {
        const char* file;
        const char* bytes;
        const char* title;
        const char* first;
        const char* last;
    } rows[] = {
        {"old-cz.lng", "3\r\nNas&tavení\r\n", "&Barvy", "&Původní barvy", "&Duha"},
        {"old-en.lng", "3\r\n&Settings\r\n", "C&olours", "&Original colours", "&Rainbow"},
        {"none.lng", "", "&Barvy", "&Původní barvy", "&Duha"}, // still the Czech menu
        {"some.lng", "3\r\n&Optionen\r\n61\r\n&Farben\r\n65\r\nRegenbogen\r\n", "&Farben",
         "&Original colours", "Regenbogen"},
    };
    for (const auto& r : rows) {
        write(QString::fromUtf8(r.file), r.bytes);
        // Each file starts from the Czech menu of the design.
        form->Nastaven1->setTitle(QStringLiteral("Nas&tavení"));
        form->LoadLanguageFile(QStringLiteral("\\") + QString::fromUtf8(r.file));
        EXPECT_EQ(form->Barvy->title(), QString::fromUtf8(r.title)) << r.file;
        EXPECT_EQ(form->Barvy1->text(), QString::fromUtf8(r.first)) << r.file;
        EXPECT_EQ(form->Barvy4->text(), QString::fromUtf8(r.last)) << r.file;
    }
}

} // namespace
