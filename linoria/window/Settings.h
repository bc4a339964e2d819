#pragma once
// Build settings of Linoria: the maker's name, links and credit line shown by
// the main window's link label and by the Info and Help windows. Kept in this
// one place; texts are UTF-8.

namespace linoria::settings {

inline constexpr char MakerName[] = "Ortelo";
// The maker's name as the window's caption and the Info and Help boxes frame it.
inline constexpr char MakerTag[] = "[...Ortelo...]";
// The main window's link label and the web page it opens.
inline constexpr char MakerLinkText[] = "www.ortelo.example.org";
inline constexpr char MakerWebTarget[] = "https://www.ortelo.example.org/";
// Shown in the second status panel while the mouse is on the link label.
inline constexpr char CreditLine[] = "(c) Ortelo";
// The Info and Help windows' web address, e-mail address and second address.
inline constexpr char MakerWebText[] = "www.ortelo.example.org";
inline constexpr char MakerEmail[] = "ortelo@example.org";
inline constexpr char MakerEmailTarget[] = "mailto:ortelo@example.org";
inline constexpr char SecondWebText[] = "linoria.ortelo.example.org";
inline constexpr char SecondWebTarget[] = "https://linoria.ortelo.example.org/";
// Where QSettings keeps the choices remembered between runs, and the key of
// snapping to key points (off when missing).
inline constexpr char SettingsOrganization[] = "Linoria";
inline constexpr char SettingsApplication[] = "Linoria";
inline constexpr char SnapToPointsKey[] = "snapToPoints";
// The grid (off when missing) and its spacing in pixels.
inline constexpr char GridKey[] = "grid";
inline constexpr char GridSpacingKey[] = "gridSpacing";
// Title of the box for unhandled errors.
inline constexpr char ApplicationTitle[] = "Linoria";

} // namespace linoria::settings
