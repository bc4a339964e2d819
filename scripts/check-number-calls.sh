#!/usr/bin/env bash
# Fails when a source file converts numbers with a call that follows the C
# library's locale. Qt sets that locale from the user's at start-up, so under
# Czech "-0.8" reads as 0 and a double prints as "0,5". core/NumberText.cpp is
# the one place that reads and writes number texts (with the C locale pinned).
# Usage: scripts/check-number-calls.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Reading, anywhere: std::stod and kin, strtod and kin, atof, the scanf family;
# streams follow whatever locale they are given.
reading='\b(std::)?sto(d|f|ld)\s*\(|\bstrto(d|f|ld)(_l)?\s*\(|\batof\s*\(|\b(std::)?v?[sf]?scanf\s*\(|\.imbue\s*\(|std::locale::global|std::locale\s*\(\s*""'
# Writing, in the programs: a float conversion of the printf family, and
# MPFR's printf, whose decimal point is the locale's.
writing='printf\s*\([^;]*%[-+ #0-9.*]*[fFeEgGaA]|\bmpfr_[a-z]*printf\b'

status=0
scan() {
  local pattern=$1
  shift
  # Comments are stripped first: a comment may name the calls it avoids.
  while IFS= read -r file; do
    [ "$file" = core/NumberText.cpp ] && continue
    perl -ne 'BEGIN { $p = shift } s{//.*}{}; print "$ARGV:$.: $_" if /$p/; close ARGV if eof' \
      "$pattern" "$file"
  done < <(git ls-files -- "$@")
}
found=$( { scan "$reading" '*.cpp' '*.h'; scan "$writing" 'core/*.cpp' 'core/*.h' 'ui/*.cpp' 'ui/*.h' \
  'vortexa/*.cpp' 'vortexa/*.h' 'linoria/*.cpp' 'linoria/*.h'; } | sort -u)
if [ -n "$found" ]; then
  echo "Number conversions that follow the C library's locale; use core/NumberText.h or std::from_chars/to_chars:"
  printf '%s\n' "$found"
  status=1
fi
exit $status
