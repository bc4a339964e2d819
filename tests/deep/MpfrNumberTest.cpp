// The deep code's one MPFR number: its text reads back the same number and
// never depends on the C library's locale.
#include "MpfrNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace vortexa::deep;

namespace {

// Sets a locale for one scope; false when the machine lacks it.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, old_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};

} // namespace

TEST(MpfrNumber, TextIsTheSameUnderACommaLocale) {
    struct Case {
        const char* in;
        long digits;
        const char* out;
    };
    for (const Case& c : {Case{"0", 10, "0"}, Case{"-0.5", 10, "-5e-1"}, Case{"2.5", 10, "2.5"},
                          Case{"1.25e-1000", 3, "1.25e-1000"}, Case{"123456", 3, "1.23e5"}}) {
        SCOPED_TRACE(c.in);
        const MpfrNumber n(200, c.in);
        const std::string plain = n.text(c.digits);
        EXPECT_EQ(plain, c.out);
        const LocaleScope czech("cs_CZ.UTF-8");
        if (czech.ok()) {
            EXPECT_EQ(n.text(c.digits), plain);
        }
    }
}

TEST(MpfrNumber, FullTextReadsBackTheSameNumber) {
    MpfrNumber third(3000, "1");
    mpfr_div_ui(third.get(), third.get(), 7, MPFR_RNDN);
    const LocaleScope czech("cs_CZ.UTF-8");
    const MpfrNumber back(3000, third.text());
    EXPECT_TRUE(mpfr_equal_p(back.get(), third.get())) << third.text();
}
