#include "houses/factory.h"

void FactoryClass::Per_Tick_Logic() {}
