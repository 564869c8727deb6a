// The player's selection: the objects picked with the mouse or a group key.
// An object is in CurrentObject exactly while its IsSelected flag is set;
// only ObjectClass::Select and ObjectClass::Unselect change either.
#pragma once

#include "model/vector.h"

class ObjectClass;

// The selection; its first object leads (its voice answers, its actions
// choose the mouse cursor).
extern DynamicVectorClass<ObjectClass*> CurrentObject;

// Unselects every selected object, the first one each time, until the
// selection is empty.
void Unselect_All();

// Empties the selection and gives its storage back (a scenario is being
// cleared; the objects themselves are gone or going).
void Clear_Current_Objects();
