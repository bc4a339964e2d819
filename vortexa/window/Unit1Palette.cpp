// The palette of the Mandelbrot and Julia pictures: the Colours submenu and
// the user's setting that keeps the choice between runs.

#include "Unit1.h"

#include "Handler.h"
#include "Language.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include <algorithm>
#include <array>
#include <string>

namespace vortexa {

namespace {

// The settings are the user's own, not a document's. Named here rather than
// by the application's name, which each language file changes.
const char* const SettingsOrganization = "Vortexa";
const char* const SettingsApplication = "Vortexa";
const char* const PaletteKey = "palette";

std::array<QAction*, Palettes.size()> paletteItems(const TForm1& f) {
    return {f.Barvy1, f.Barvy2, f.Barvy3, f.Barvy4};
}

} // namespace

void TForm1::CreatePalettes() {
    Nastaven1->addSeparator();
    // Their texts are set with the other later texts (Unit1Language.cpp).
    Barvy = Nastaven1->addMenu(QString());
    const auto items = std::array<QAction**, Palettes.size()>{&Barvy1, &Barvy2, &Barvy3, &Barvy4};
    for (std::size_t i = 0; i < Palettes.size(); ++i) {
        QAction* a = Barvy->addAction(QString());
        a->setCheckable(true);
        const Palette palette = Palettes[i];
        ui::connectGuarded(a, ui::MenuChosen, this, [this, palette] { BarvyClick(palette); });
        *items[i] = a;
    }
    // A setting no palette answers to (a later version's) leaves the design's.
    const QSettings settings(QString::fromUtf8(SettingsOrganization),
                             QString::fromUtf8(SettingsApplication));
    const std::string name = settings.value(PaletteKey).toString().toStdString();
    ChosenPalette = paletteNamed(name).value_or(Palette::Classic);
    CheckPalette();
}

void TForm1::CheckPalette() {
    const auto items = paletteItems(*this);
    for (std::size_t i = 0; i < Palettes.size(); ++i)
        items[i]->setChecked(Palettes[i] == ChosenPalette);
}

void TForm1::BarvyClick(Palette palette) {
    ChosenPalette = palette;
    CheckPalette();
    QSettings settings(QString::fromUtf8(SettingsOrganization),
                       QString::fromUtf8(SettingsApplication));
    const std::string_view name = paletteName(palette);
    settings.setValue(PaletteKey, QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (Pocitat1->isChecked())
        SpeedButton4Click();
}

} // namespace vortexa
