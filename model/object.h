// ObjectClass: everything that can stand on the map; ObjectTypeClass: the
// type records of such things.
#pragma once

#include "model/abstract.h"

class ObjectClass : public AbstractClass {
public:
    // The point that weapons aim at: the centre raised by the height.
    COORDINATE Target_Coord() const override
    {
        COORDINATE centre = Center_Coord();
        return XY_Coord(Coord_X(centre), uint16_t(Coord_Y(centre) - Height));
    }

    // The point that a mover heads for when this object is its destination.
    virtual COORDINATE Docking_Coord() const { return Center_Coord(); }

protected:
    ObjectClass(RTTIType rtti, int32_t id) : AbstractClass(rtti, id) {}
};

class ObjectTypeClass : public AbstractTypeClass {
protected:
    ObjectTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name)
        : AbstractTypeClass(rtti, id, full_name, ini_name)
    {
    }
};
