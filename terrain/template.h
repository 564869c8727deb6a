// Map tiles (templates).
#pragma once

#include <cstddef>

#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"

constexpr int TEMPLATE_COUNT = 400;

// The map tile types.
class TemplateTypeClass;
extern TypedHeapClass<TemplateTypeClass> TemplateTypes;

class TemplateTypeClass : public ObjectTypeClass {
public:
    TemplateTypeClass(int id, const char* ini_name) : ObjectTypeClass(RTTI_TEMPLATETYPE, id, 0, ini_name) {}

    HEAP_ALLOCATION(TemplateTypes)
};
QVPTR_HEAP(TemplateTypeClass);

// A map tile while it is being placed; like a smudge it lives in its cells
// once marked.
class TemplateClass;
extern TypedHeapClass<TemplateClass> Templates;

class TemplateClass : public ObjectClass {
public:
    TemplateClass() : ObjectClass(RTTI_TEMPLATE, Templates.ID(this)) {}

    HEAP_ALLOCATION(Templates)
};
QVPTR_HEAP(TemplateClass);
