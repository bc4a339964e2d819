// The colours of the Mandelbrot and Julia pictures: the Colours submenu with
// the palettes, the colourings and relief shading, and the user's settings
// that keep the choice between runs.

#include "Unit1.h"

#include "Handler.h"
#include "Language.h"

#include <QAction>
#include <QActionGroup>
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
const char* const ColouringKey = "colouring";
const char* const ShadeKey = "reliefShading";

// Relief shading lights the picture from the upper left.
constexpr double ShadeDegrees = 135;

std::array<QAction*, Palettes.size()> paletteItems(const TForm1& f) {
    return {f.Barvy1, f.Barvy2, f.Barvy3, f.Barvy4};
}

std::array<QAction*, EscapeColourings.size()> colouringItems(const TForm1& f) {
    return {f.Poetkrok1, f.Plynul1, f.Vzdlenost1};
}

QSettings userSettings() {
    return QSettings(QString::fromUtf8(SettingsOrganization),
                     QString::fromUtf8(SettingsApplication));
}

QString settingText(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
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
    Barvy->addSeparator();
    auto* colourings = new QActionGroup(Barvy);
    const auto colouringSlots =
        std::array<QAction**, EscapeColourings.size()>{&Poetkrok1, &Plynul1, &Vzdlenost1};
    for (std::size_t i = 0; i < EscapeColourings.size(); ++i) {
        QAction* a = Barvy->addAction(QString());
        a->setCheckable(true);
        colourings->addAction(a);
        const EscapeColouring colouring = EscapeColourings[i];
        ui::connectGuarded(a, ui::MenuChosen, this,
                           [this, colouring] { ColouringClick(colouring); });
        *colouringSlots[i] = a;
    }
    Stnovnrelifu1 = Barvy->addAction(QString());
    Stnovnrelifu1->setCheckable(true);
    ui::connectGuarded(Stnovnrelifu1, ui::MenuChosen, this, [this] { Stnovnrelifu1Click(); });
    // A setting nothing answers to (a later version's) leaves the design's.
    const QSettings settings = userSettings();
    ChosenPalette = paletteNamed(settings.value(PaletteKey).toString().toStdString())
                        .value_or(Palette::Classic);
    ChosenStyle.colouring = colouringNamed(settings.value(ColouringKey).toString().toStdString())
                                .value_or(EscapeColouring::Count);
    if (settings.value(ShadeKey).toBool())
        ChosenStyle.shade = ShadeDegrees;
    CheckPalette();
}

void TForm1::CheckPalette() {
    const auto items = paletteItems(*this);
    for (std::size_t i = 0; i < Palettes.size(); ++i)
        items[i]->setChecked(Palettes[i] == ChosenPalette);
    const auto colourings = colouringItems(*this);
    for (std::size_t i = 0; i < EscapeColourings.size(); ++i)
        colourings[i]->setChecked(EscapeColourings[i] == ChosenStyle.colouring);
    Stnovnrelifu1->setChecked(ChosenStyle.shade.has_value());
}

void TForm1::BarvyClick(Palette palette) {
    ChosenPalette = palette;
    ColoursChosen();
}

void TForm1::ColouringClick(EscapeColouring colouring) {
    ChosenStyle.colouring = colouring;
    ColoursChosen();
}

void TForm1::Stnovnrelifu1Click() {
    if (ChosenStyle.shade)
        ChosenStyle.shade.reset();
    else
        ChosenStyle.shade = ShadeDegrees;
    ColoursChosen();
}

void TForm1::ColoursChosen() {
    CheckPalette();
    QSettings settings = userSettings();
    settings.setValue(PaletteKey, settingText(paletteName(ChosenPalette)));
    settings.setValue(ColouringKey, settingText(colouringName(ChosenStyle.colouring)));
    settings.setValue(ShadeKey, ChosenStyle.shade.has_value());
    if (Pocitat1->isChecked())
        SpeedButton4Click();
}

} // namespace vortexa
