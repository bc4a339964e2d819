#pragma once
// Number texts of edit boxes and files.

#include <string>
#include <string_view>

namespace core {

// The decimal separator of number texts: a process-wide setting, taken from
// the user's locale at start-up (the platform layer does that) and set
// explicitly by tests. '.' until set.
char decimalSeparator();
void setDecimalSeparator(char separator);
// A separator of the calling thread's own, over the process-wide one (0: the
// process-wide one again); returns the thread's previous one. A text in a
// separator of its own is better read or written with the calls that take
// one.
char setThreadDecimalSeparator(char separator);

// The general format with 15 significant digits: rounded to 15 digits,
// trailing zeros dropped; fixed notation for 0 and for magnitudes from 0.0001
// up to below 10^15, else "d[,ddd]E[-]x" (1E-5, 1,5E20). Uses the current
// decimal separator. The value is an exact double (doubles and 6-byte reals
// both are); an infinity or NaN gives "INF", "-INF" or "NAN".
std::string formatGeneral(double value);
// The same with a given separator, whatever the current one (texts of a
// file that keeps its own).
std::string formatGeneral(double value, char separator);

// Strict reading of a number text with the current separator: optional
// leading and trailing blanks, optional sign, digits with at most one
// separator, optional exponent (E or e, optional sign, digits). Anything else,
// or a value outside the double range, throws
// ConvertError("'<text>' is not a valid floating point value").
double parseFloat(std::string_view text);
// The same with a given separator, whatever the current one.
double parseFloat(std::string_view text, char separator);
// The same reading without the throw: false where parseFloat throws.
bool tryParseFloat(std::string_view text, double& out);

// Same grammar, but always with '.' and giving the extended value (used by
// readers that round to the 6-byte form themselves). Returns false when the
// text is not a number.
bool parseDecimalExtended(std::string_view text, long double& out);

// The 23-character E-form of project files: ' ' or '-', one digit, '.',
// 14 digits, 'E', '+' or '-', 4 exponent digits. Always a point.
std::string formatEForm(double value);
// The same appended to `out` (writers of long files reuse one line).
void appendEForm(std::string& out, double value);

// A whole number as the run-time writes it: decimal, '-' when negative.
std::string formatInteger(long long value);

} // namespace core
