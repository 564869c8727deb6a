#include "ui/credits.h"

void Show_Credits() {}
