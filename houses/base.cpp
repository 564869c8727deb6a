#include "houses/base.h"

BaseClass BasePlan;
