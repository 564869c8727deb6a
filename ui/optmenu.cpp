#include "ui/optmenu.h"

#include "library/buffer.h"
#include "ui/options.h"

void Set_Options_Menu_Layout(PlayerOptionsClass& options)
{
    options.OptionWidth = 448;
    options.OptionHeight = 200;
    options.OptionX = (VisibleView.Get_Width() - options.OptionWidth) / 2;
    options.OptionY = (VisibleView.Get_Height() - options.OptionHeight) / 2;
    options.OptionLayout232 = 260;
    options.OptionButtonHeight = 18;
    options.OptionLayout240 = 10;
    options.OptionButtonTop = 42;
    options.OptionLayout248 = 144;
    options.OptionLayout252 = 32;
    options.OptionBottomRow = options.OptionHeight - 38;
}

void Options_Menu(PlayerOptionsClass& options)
{
    (void)options;
}

void Special_Options_Dialog() {}
