// The checked formatter: formats that fit their arguments are printed, any
// other is printed as it stands.
#include "shell/format.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckedFormat, FittingFormatsArePrintedAndOthersVerbatim)
{
    struct Case {
        const char* Format;
        std::string Result;
        std::string Expected;
    };
    const Case cases[] = {
        {"Insert disc %d: %s", Format_Text("Insert disc %d: %s", 1, "KORMVALE DISK 1"), "Insert disc 1: KORMVALE DISK 1"},
        {"%3d%% done", Format_Text("%3d%% done", 7), "  7% done"},
        {"%-5s|%05.1f|%x|%c", Format_Text("%-5s|%05.1f|%x|%c", "ab", 2.5, 255, 'Q'), "ab   |002.5|ff|Q"},
        {"%ld units", Format_Text("%ld units", 12L), "12 units"},
        {"no conversion", Format_Text("no conversion"), "no conversion"},
        // Mismatches: a text where a number goes, a number where a text goes,
        // too few or too many arguments, conversions that are never allowed.
        {"%s wins", Format_Text("%s wins", 3), "%s wins"},
        {"%d wins", Format_Text("%d wins", "three"), "%d wins"},
        {"%d of %d", Format_Text("%d of %d", 1), "%d of %d"},
        {"plain", Format_Text("plain", 1), "plain"},
        {"%n", Format_Text("%n", 1), "%n"},
        {"%*d", Format_Text("%*d", 3, 4), "%*d"},
        {"%p", Format_Text("%p", 4), "%p"},
        {"%10000d", Format_Text("%10000d", 4), "%10000d"},
        {"trailing %", Format_Text("trailing %", 4), "trailing %"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Format);
        EXPECT_EQ(test.Result, test.Expected);
    }
    EXPECT_EQ(Format_Text(nullptr, 1), "");
    char small[6];
    EXPECT_EQ(Format_Text_Into(small, sizeof(small), "%d!", 123456), 5);
    EXPECT_STREQ(small, "12345");
}

}  // namespace
