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

// Text IDs of the submenu and of its items in the order of Palettes, after
// the history's 53 and 54.
constexpr int ColoursTextId = 61;
constexpr std::array<int, Palettes.size()> PaletteTextIds = {62, 63, 64, 65};

// Their texts for a language file that does not name them: Czech where the
// Settings menu is still the design's Czech one, English for any other.
const char* const CzechSettings = "Nas&tavení";
const char* const CzechColours = "&Barvy";
const char* const EnglishColours = "C&olours";
constexpr std::array<const char*, Palettes.size()> CzechPalettes = {"&Původní barvy", "&Oheň",
                                                                    "O&ceán", "&Duha"};
constexpr std::array<const char*, Palettes.size()> EnglishPalettes = {"&Original colours", "&Fire",
                                                                      "O&cean", "&Rainbow"};

std::array<QAction*, Palettes.size()> paletteItems(const TForm1& f) {
    return {f.Barvy1, f.Barvy2, f.Barvy3, f.Barvy4};
}

} // namespace

void TForm1::CreatePalettes() {
    Nastaven1->addSeparator();
    Barvy = Nastaven1->addMenu(QString::fromUtf8(CzechColours));
    const auto items = std::array<QAction**, Palettes.size()>{&Barvy1, &Barvy2, &Barvy3, &Barvy4};
    for (std::size_t i = 0; i < Palettes.size(); ++i) {
        QAction* a = Barvy->addAction(QString::fromUtf8(CzechPalettes[i]));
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

void TForm1::SetPaletteTextDefaults(const std::vector<LanguageText>& texts) {
    auto named = [&texts](int id) {
        return std::any_of(texts.begin(), texts.end(),
                           [id](const LanguageText& t) { return t.id == id; });
    };
    const bool czech = Nastaven1->title() == QString::fromUtf8(CzechSettings);
    if (!named(ColoursTextId))
        Barvy->setTitle(QString::fromUtf8(czech ? CzechColours : EnglishColours));
    const auto items = paletteItems(*this);
    for (std::size_t i = 0; i < Palettes.size(); ++i)
        if (!named(PaletteTextIds[i]))
            items[i]->setText(QString::fromUtf8(czech ? CzechPalettes[i] : EnglishPalettes[i]));
}

} // namespace vortexa
