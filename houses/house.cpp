#include "houses/house.h"

TypedHeapClass<BuildOptionClass> BuildOptions;
