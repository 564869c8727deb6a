/*
 * Checks the lookups that turn names into table indexes or owner bit masks, and those that turn an
 * index back into a name. The theme test also lends the global SystemStrings a small text table,
 * since titles are matched through it.
 */
#include <gtest/gtest.h>

#include "shell/lookups.h"
#include "shell/soundfx.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "tools/datakit/textwriter.h"

namespace {

TEST(NameLookups, ShellTables)
{
    struct Case {
        int (*Lookup)(const char*);
        const char* Name;
        int Expected;
    };
    // A miss gives -1 except for crates, where it gives 0, the same answer as "Money". "none"
    // finds sound 9, so the name given for -1 does not lead back to -1.
    const Case cases[] = {
        {Source_By_Name, "north", 0}, {Source_By_Name, "AIR", 4}, {Source_By_Name, "Up", -1},
        {Source_By_Name, nullptr, -1}, {Theater_By_Name, "snow", 1}, {Theater_By_Name, "INTERIOR", 2},
        {Theater_By_Name, "TEMPERAT", -1}, {Theater_By_Name, nullptr, -1},
        {Crate_By_Name, "chronalvortex", 17}, {Crate_By_Name, "Money", 0}, {Crate_By_Name, nullptr, 0},
        {Crate_By_Name, "Gold", 0}, {Sound_Effect_By_Name, "girlokay", 0}, {Sound_Effect_By_Name, "KABOOM15", 51},
        {Sound_Effect_By_Name, "none", 9}, {Sound_Effect_By_Name, "<none>", -1}, {Sound_Effect_By_Name, nullptr, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Lookup(c.Name), c.Expected) << (c.Name ? c.Name : "(null)");
    }
    EXPECT_STREQ(Sound_Effect_Name(-1), "none");
    EXPECT_STREQ(Sound_Effect_Name(72), "SCOLDY1");
    EXPECT_STREQ(Sound_Effect_Name(131), SoundEffects[VOC_COUNT - 1].Name);
}

TEST(NameLookups, OwnerBits)
{
    // 0x204 is bits 2 and 9; 507 is bits 0 to 8 without bit 2, so the two sides share no bit.
    EXPECT_EQ(Owner_Bits_From_Name("soviet"), 0x204u);
    EXPECT_EQ(Owner_Bits_From_Name("Allied"), 507u);
    EXPECT_EQ(Owner_Bits_From_Name("allies"), 507u);
    EXPECT_EQ(Owner_Bits_From_Name("ussr"), 4u);
    EXPECT_EQ(Owner_Bits_From_Name("Special"), 1u << 11);
    EXPECT_EQ(Owner_Bits_From_Name("Multi1"), 0u);
    EXPECT_EQ(Owner_Bits_From_Name("Atlantis"), 0u);
    EXPECT_EQ(Owner_Bits_From_Name(nullptr), 0u);
}

TEST(NameLookups, ThemesByBaseNameThenTitle)
{
    // Titles sit at 435 plus the theme's index: "Smash" at 441 is theme 6.
    std::vector<datakit::NumberedText> texts = {{435, "Big Foot"}, {436, "Crush"}, {441, "Smash"}, {475, "Score"}};
    auto table = datakit::Build_Text_Table(texts);
    ASSERT_TRUE(table);
    // The global borrows the local table's memory, so it must be cleared before the table goes.
    SystemStrings = table->data();
    EXPECT_EQ(ThemePlayer.Theme_By_Name("bigf226m"), 0);
    EXPECT_EQ(ThemePlayer.Theme_By_Name("Smash"), 6);
    EXPECT_EQ(ThemePlayer.Theme_By_Name("Foo"), 0);  // part of a title
    EXPECT_EQ(ThemePlayer.Theme_By_Name("foo"), -1);  // titles count case
    EXPECT_EQ(ThemePlayer.Theme_By_Name(""), -1);
    EXPECT_EQ(ThemePlayer.Theme_By_Name(nullptr), -1);
    SystemStrings = nullptr;
    EXPECT_STREQ(ThemePlayer.Base_Name(-1), "No theme");
    EXPECT_STREQ(ThemePlayer.Base_Name(21), "INTRO");
}

}  // namespace
