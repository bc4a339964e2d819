#pragma once
// Build settings shown by the main window's link label and the About window.
// Change them here only: both windows read them from this file.

namespace vortexa::settings {

// The maker as the About window names and signs it.
inline constexpr const char* MakerName = "Vortexa team";
inline constexpr const char* MakerSignature = "[ Vortexa team ]";
// The maker's web page and e-mail address (the e-mail link adds "mailto:").
inline constexpr const char* MakerWebText = "vortexa.example.org";
inline constexpr const char* MakerWebTarget = "https://vortexa.example.org/";
inline constexpr const char* MakerEmail = "vortexa@example.org";
// The credit line: the text (and hint) of the main window's link label and
// of the About window's third link, with its own web address.
inline constexpr const char* CreditText = "fractals.example.org";
inline constexpr const char* CreditTarget = "https://fractals.example.org/";

} // namespace vortexa::settings
