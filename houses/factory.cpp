#include "houses/factory.h"

#include "model/techno.h"

void FactoryClass::Per_Tick_Logic() {}

void FactoryClass::Abandon()
{
    if (Object != nullptr) delete Object;
    Object = nullptr;
}
