// A test partner for buildings' radio conversations: a real vehicle,
// aircraft or soldier that keeps a log of what it hears and may be told to
// answer some messages its own way. Otherwise it answers as its kind does,
// with the parts of the other side that come with later work stood in for
// plainly: an aircraft answers "Are you prepared to fight?" by its
// ammunition, and a harvester told to unload in a refinery credits its
// whole load to its house at once, says "Over and out." and goes back to
// harvesting.
//
// The object lives in its kind's heap, whose slots fit the kind exactly:
// the peer adds no data of its own and keeps its log aside, by object.
#pragma once

#include <map>
#include <ostream>
#include <type_traits>
#include <vector>

#include "buildings/building.h"
#include "houses/house.h"
#include "model/fightfixture.h"
#include "model/radio.h"
#include "shell/rules.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

// Messages print with their number and text.
inline void PrintTo(RadioMessageType message, std::ostream* os)
{
    *os << int(message) << " \"" << RadioClass::Message_Name(message) << "\"";
}

struct RadioPeerLog {
    struct Heard {
        RadioClass* From;
        RadioMessageType Message;
        int32_t Param;
    };
    std::vector<Heard> Messages;
    // Messages answered so, without the object's own handling.
    std::map<RadioMessageType, RadioMessageType> Answers;
    // Times it was told to scatter.
    int Scatters = 0;

    int Count(RadioMessageType message) const
    {
        int n = 0;
        for (const Heard& heard : Messages) n += heard.Message == message;
        return n;
    }
    // Where the message was first heard; -1 never.
    int First(RadioMessageType message) const
    {
        for (size_t i = 0; i < Messages.size(); ++i) {
            if (Messages[i].Message == message) return int(i);
        }
        return -1;
    }
    // The messages heard, in order, leaving out the ones given.
    std::vector<RadioMessageType> Sequence(std::vector<RadioMessageType> skip = {}) const
    {
        std::vector<RadioMessageType> out;
        for (const Heard& heard : Messages) {
            bool skipped = false;
            for (RadioMessageType s : skip) skipped = skipped || s == heard.Message;
            if (!skipped) out.push_back(heard.Message);
        }
        return out;
    }
};

inline std::map<const void*, RadioPeerLog>& Radio_Peer_Logs()
{
    static std::map<const void*, RadioPeerLog> logs;
    return logs;
}

template <class Base>
class RadioPeer : public Base {
public:
    RadioPeer(int type, int house) : Base(type, house) { Radio_Peer_Logs()[this] = RadioPeerLog{}; }
    ~RadioPeer() override { Radio_Peer_Logs().erase(this); }

    RadioPeerLog& Log() { return Radio_Peer_Logs()[this]; }
    void Answer(RadioMessageType message, RadioMessageType answer) { Log().Answers[message] = answer; }
    void Answer_Normally(RadioMessageType message) { Log().Answers.erase(message); }

    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override
    {
        RadioPeerLog& log = Log();
        log.Messages.push_back({from, message, param});
        auto scripted = log.Answers.find(message);
        if (scripted != log.Answers.end()) return scripted->second;
        if (message == RADIO_PREPARED && this->What_Am_I() == RTTI_AIRCRAFT) {
            Base::Receive_Message(from, message, param);
            const int most = this->Techno_Type_Class().MaxAmmo;
            return most < 0 || this->Ammo >= most ? RADIO_ROGER : RADIO_NEGATIVE;
        }
        return Base::Receive_Message(from, message, param);
    }

    void Scatter(COORDINATE threat, bool forced, bool nokidding) override
    {
        ++Log().Scatters;
        Base::Scatter(threat, forced, nokidding);
    }

    int Mission_Unload() override
    {
        if constexpr (std::is_same_v<Base, UnitClass>) {
            RadioClass* contact = this->Contact_With_Whom();
            if (this->Class->ID == UNIT_HARVESTER && contact != nullptr && contact->What_Am_I() == RTTI_BUILDING) {
                if (this->House.Is_Valid()) {
                    this->House->Harvested(this->GoldBails * Rules.GoldValue + this->GemBails * Rules.GemValue);
                }
                this->GoldBails = 0;
                this->GemBails = 0;
                this->Bails = 0;
                this->Transmit_Message(RADIO_OVER_OUT);
                this->Assign_Mission(MISSION_HARVEST);
                return 1;
            }
        }
        return Base::Mission_Unload();
    }
};

using PeerUnit = RadioPeer<UnitClass>;
using PeerAircraft = RadioPeer<AircraftClass>;
using PeerInfantry = RadioPeer<InfantryClass>;
static_assert(sizeof(PeerUnit) == sizeof(UnitClass));
static_assert(sizeof(PeerAircraft) == sizeof(AircraftClass));
static_assert(sizeof(PeerInfantry) == sizeof(InfantryClass));

// A map with the two houses of the fight fixture, every building type
// with 400 points, every cell in view, and helpers that put buildings and
// peers down and run the logic pass frame by frame.
class DockWorld : public FightWorld {
public:
    DockWorld()
    {
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->MaxStrength = 400;
            t->PowerOutput = 0;
            t->PowerDrain = 0;
            t->MaxAmmo = -1;
        }
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsRevealed = 1;
    }
    ~DockWorld()
    {
        ScenarioInitDepth = 0;
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
    }
    DockWorld(const DockWorld&) = delete;
    DockWorld& operator=(const DockWorld&) = delete;

    // A building with its top-left cell there, standing finished (as the
    // scenario puts them down) unless asked to build up.
    BuildingClass* Place(int type, HouseClass* house, int x, int y, bool build_up = false)
    {
        BuildingClass* building = new BuildingClass(type, house->Type_Number());
        if (building == nullptr) return nullptr;
        const int units = Units.Count();
        const int aircraft = Aircraft.Count();
        if (!build_up) ++ScenarioInitDepth;
        bool placed = building->Unlimbo(XY_Coord(uint16_t(x * 256), uint16_t(y * 256)), 0);
        if (!build_up) --ScenarioInitDepth;
        if (!placed) {
            delete building;
            return nullptr;
        }
        // The free harvester or helicopter that came with it is no part of
        // the test.
        while (Units.Count() > units) Remove(Units.Active_Ptr(Units.Count() - 1));
        while (Aircraft.Count() > aircraft) Remove(Aircraft.Active_Ptr(Aircraft.Count() - 1));
        return building;
    }

    // A peer of the kind made for the house and put down at the point
    // (kept in limbo when the point is 0).
    template <class Peer>
    Peer* Make(int type, HouseClass* house, COORDINATE at = 0)
    {
        Peer* peer = new Peer(type, house->Type_Number());
        if (peer == nullptr) return nullptr;
        if (at != 0) {
            ++ScenarioInitDepth;
            bool placed = peer->Unlimbo(at, 0);
            --ScenarioInitDepth;
            if (!placed) {
                delete peer;
                return nullptr;
            }
        }
        return peer;
    }

    // Off the map and gone, its contact ended first.
    static void Remove(TechnoClass* object)
    {
        if (object->In_Radio_Contact()) object->Transmit_Message(RADIO_OVER_OUT);
        if (!object->IsInLimbo) object->Limbo();
        delete object;
    }

    // Logic passes, a frame later each.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            ++Frame;
            Logic.Process();
        }
    }
};
