#include "model/techno.h"

#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/mono.h"
#include "model/savetimer.h"
#include "shell/gameassert.h"
#include "shell/rules.h"

namespace {

constexpr FixedClass FULL = FixedClass::From_Raw(256);

void Walk_Fixed(RecordWalker& w, const char* name, FixedClass& value)
{
    w.Bits(name, [&] { return value.Raw(); }, [&](uint32_t v) { value = FixedClass::From_Raw(uint16_t(v)); }, 2);
}

void Walk_Door(RecordWalker& w, DoorClass& door)
{
    w.Int("Door.Stage", door.Stage, 4);
    Walk_Countdown(w, "Door.StageTimer", door.StageTimer);
    w.Int("Door.Rate", door.Rate, 4);
    w.Int("Door.LastStage", door.LastStage, 1);
    w.Int("Door.State", door.State, 1, DoorClass::DOOR_CLOSED, DoorClass::DOOR_CLOSING);
    w.Bits("Door.Flags", [&] { return uint32_t(door.IsToRedraw); }, [&](uint32_t v) { door.IsToRedraw = v & 1; }, 1);
}

// A target kept for later in a loaded record. Nothing clears these when
// the object they name leaves the game (a refinery kept by a harvester that
// was destroyed since), so a reference of an object kind to an empty slot
// is forgotten; any other bad number is a damaged record.
void Decode_Kept_Target(const char* field, TARGET& target)
{
    switch (Target_Kind(target)) {
        case RTTI_AIRCRAFT:
        case RTTI_ANIM:
        case RTTI_BUILDING:
        case RTTI_BULLET:
        case RTTI_INFANTRY:
        case RTTI_TERRAIN:
        case RTTI_UNIT:
        case RTTI_VESSEL:
            if (As_Object(target) == nullptr) target = TARGET_NONE;
            return;
        default: Decode_Target(field, target);
    }
}

}  // namespace

void StageCounter::Walk(RecordWalker& w, const char* step, const char* timer, const char* rate)
{
    w.Int(step, Step, 4);
    Walk_Countdown(w, timer, Timer);
    w.Int(rate, Rate, 4);
}

TechnoClass::TechnoClass(RTTIType rtti, int32_t id, int house)
    : RadioClass(rtti, id), TargetBonus(0), IsSurplus(0), IsProvoked(0), CanCloak(0), IsPrimary(0), IsOnLoan(0),
      HasEnteredMap(0), IsRecoiling(0), IsTethered(0), IsOwnedByPlayer(0), IsDiscoveredByPlayer(0),
      IsDiscoveredByComputer(0), IsBit11(0), IsRightBarrel(1), ArmorBias(FULL), FirepowerBias(FULL), IdleTimer(0),
      InvulnerabilityTimer(0), SpiedByMask(0), ArchiveTarget(TARGET_NONE), House(HouseClass::Find_By_Type(house)),
      CloakState(UNCLOAKED), CloakDelayTimer(0), Target(TARGET_NONE), SuspendedTarget(TARGET_NONE), ArmTimer(0),
      Ammo(-1), PurchasePrice(0)
{
    IsOwnedByPlayer = House.Is_Valid() && House == PlayerPtr;
}

// --- ownership and small queries ---

HousesType TechnoClass::Owner() const
{
    GAME_ASSERT(IsActive);
    return House.Is_Valid() ? HousesType(House->Type_Number()) : HousesType(-1);
}

uint32_t TechnoClass::Owner_Mask() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().OwnerHouses;
}

bool TechnoClass::Can_Player_Move() const
{
    GAME_ASSERT(IsActive);
    return House.Is_Valid() && House->IsPlayerControl;
}

bool TechnoClass::Can_Player_Fire() const
{
    GAME_ASSERT(IsActive);
    return House.Is_Valid() && House->IsPlayerControl && Techno_Type_Class().Primary != nullptr;
}

bool TechnoClass::Can_Repair() const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    return What_Am_I() == RTTI_BUILDING && type.IsRepairable && Strength < int(type.MaxStrength);
}

void TechnoClass::Set_Flash(int count)
{
    GAME_ASSERT(IsActive);
    Flasher.FlashCount = uint32_t(count) & 0x7F;
}

int TechnoClass::Increment_Target_Bonus()
{
    GAME_ASSERT(IsActive);
    TargetBonus = uint16_t(TargetBonus + 1);
    return TargetBonus;
}

int TechnoClass::Build_Time() const
{
    GAME_ASSERT(IsActive);
    int time = Techno_Type_Class().Production_Time();
    if (!House.Is_Valid()) return time;
    time = House->BuildTimeBias * time;
    int factories = House->Factories_Of_Kind(What_Am_I());
    if (factories != 0) time /= factories;
    return time;
}

int TechnoClass::Refund_Amount() const
{
    GAME_ASSERT(IsActive);
    int money = Techno_Type_Class().Base_Cost();
    if (!House.Is_Valid()) return money;
    money = House->CostBias * money;
    if (House->IsHuman) money = Rules.RefundPercent * money;
    return money;
}

bool TechnoClass::Shows_On_Radar() const
{
    GAME_ASSERT(IsActive);
    if (Techno_Type_Class().IsInvisible) return false;
    bool allied_with_player = House.Is_Valid() && House->Is_Ally(PlayerPtr);
    // The radar jammer vehicle.
    if (What_Am_I() == RTTI_UNIT && Techno_Type_Class().ID == 9) return allied_with_player;
    if (CloakState == CLOAKED) return allied_with_player;
    return true;
}

CELL TechnoClass::Nearest_Clear_Cell() const
{
    GAME_ASSERT(IsActive);
    return Map.Nearest_Clear_Cell(Cell_Of_Coord(Center_Coord()));
}

CELL TechnoClass::Find_Exit_Cell(TechnoClass*) const
{
    GAME_ASSERT(IsActive);
    return Cell_Of_Coord(Docking_Coord());
}

FixedClass TechnoClass::Load_Ratio() const
{
    GAME_ASSERT(IsActive);
    return FixedClass();
}

int TechnoClass::Pip_Fill_Count() const
{
    GAME_ASSERT(IsActive);
    return 0;
}

int TechnoClass::Best_Load_Direction(TechnoClass*, CELL& cell) const
{
    GAME_ASSERT(IsActive);
    cell = 0;
    return 0;
}

int TechnoClass::Exit_Object(TechnoClass*)
{
    GAME_ASSERT(IsActive);
    return 0;
}

void TechnoClass::Assign_Destination(TARGET)
{
    GAME_ASSERT(IsActive);
}

void TechnoClass::Enter_Idle_Mode(bool)
{
    GAME_ASSERT(IsActive);
}

bool TechnoClass::Idle_Action()
{
    GAME_ASSERT(IsActive);
    return IdleTimer.Value() == 0;
}

void TechnoClass::Restore_Full_Strength()
{
    GAME_ASSERT(IsActive);
    Mark_On_Map(MARK_REDRAW);
    Strength = int16_t(Techno_Type_Class().MaxStrength);
    if (What_Am_I() == RTTI_BUILDING) Repair(0);
}

void TechnoClass::Halt_All_Activity()
{
    GAME_ASSERT(IsActive);
    Assign_Target(TARGET_NONE);
    Assign_Destination(TARGET_NONE);
    int32_t param = 0;
    Transmit_Message_With_Param(RADIO_OVER_OUT, param);
    Detach_All(true);
    Unselect();
}

void TechnoClass::Override_Mission(MissionType mission, TARGET target, TARGET destination)
{
    GAME_ASSERT(IsActive);
    SuspendedTarget = Target;
    MissionClass::Override_Mission(mission, target, destination);
    Assign_Target(target);
}

bool TechnoClass::Restore_Mission()
{
    GAME_ASSERT(IsActive);
    if (!MissionClass::Restore_Mission()) return false;
    Assign_Target(SuspendedTarget);
    return true;
}

void TechnoClass::Detach(TARGET target, bool everything)
{
    GAME_ASSERT(IsActive);
    RadioClass::Detach(target, everything);
    if (SuspendedMission != MISSION_NONE && target == SuspendedTarget) {
        SuspendedMission = MISSION_NONE;
        SuspendedTarget = TARGET_NONE;
    }
    if (target == Target) {
        Assign_Target(TARGET_NONE);
        Restore_Mission();
    }
    if (everything && Radio != nullptr && As_Target(Radio) == target) Transmit_Message(RADIO_OVER_OUT);
}

// --- operations whose combat behaviour comes with the combat logic: here
// the plain answers of the object below ---

void TechnoClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    RadioClass::Per_Tick_Logic();
}

ActionType TechnoClass::Action_On_Object(ObjectClass* object) const
{
    GAME_ASSERT(IsActive);
    return RadioClass::Action_On_Object(object);
}

ActionType TechnoClass::Action_On_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    return RadioClass::Action_On_Cell(cell);
}

COORDINATE TechnoClass::Fire_Coord(int which) const
{
    GAME_ASSERT(IsActive);
    return RadioClass::Fire_Coord(which);
}

bool TechnoClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    if (!RadioClass::Unlimbo(coord, facing)) return false;
    PrimaryFacing.Set_Current(uint8_t(facing));
    PrimaryFacing.Set_Desired(uint8_t(facing));
    Enter_Idle_Mode(true);
    Start_Queued_Mission();
    // A unit arriving at the map's edge enters the playfield later.
    HasEnteredMap = Map.In_Playfield(Cell_Of_Coord(coord));
    return true;
}

void TechnoClass::Record_Kill(TechnoClass* source)
{
    GAME_ASSERT(IsActive);
    RadioClass::Record_Kill(source);
}

void TechnoClass::Force_Uncloak()
{
    GAME_ASSERT(IsActive);
    RadioClass::Force_Uncloak();
}

void TechnoClass::Draw_At(int, int, int) const
{
    GAME_ASSERT(IsActive);
}

void TechnoClass::Hidden_From_View()
{
    GAME_ASSERT(IsActive);
    RadioClass::Hidden_From_View();
}

void TechnoClass::Look_Around(bool incremental)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(!IsInLimbo);
    RadioClass::Look_Around(incremental);
}

bool TechnoClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(IsActive);
    return RadioClass::Mark_On_Map(mark);
}

bool TechnoClass::Select()
{
    GAME_ASSERT(IsActive);
    return RadioClass::Select();
}

bool TechnoClass::In_Range_Of_Coord(COORDINATE, int) const
{
    GAME_ASSERT(IsActive);
    return false;
}

int TechnoClass::Weapon_Range(int) const
{
    GAME_ASSERT(IsActive);
    return 0;
}

ResultType TechnoClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    return RadioClass::Take_Damage(damage, distance, warhead, source, forced);
}

int TechnoClass::Target_Value() const
{
    GAME_ASSERT(IsActive);
    return RadioClass::Target_Value();
}

void TechnoClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    RadioClass::Cell_Entry_Process(stage);
}

RadioMessageType TechnoClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    return RadioClass::Receive_Message(from, message, param);
}

bool TechnoClass::Revealed_To(HouseClass* house)
{
    GAME_ASSERT(IsActive);
    return RadioClass::Revealed_To(house);
}

int TechnoClass::Crew_Count() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().IsCrewed ? 1 : 0;
}

int TechnoClass::Turret_Facing() const
{
    GAME_ASSERT(IsActive);
    return PrimaryFacing.Current_Facing();
}

int TechnoClass::Fire_Direction() const
{
    GAME_ASSERT(IsActive);
    return Turret_Facing();
}

BuildingClass* TechnoClass::Find_Docking_Building(int, bool) const
{
    GAME_ASSERT(IsActive);
    return nullptr;
}

int TechnoClass::Crew_Type() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().IsCrewed ? 0 : -1;
}

bool TechnoClass::Is_Ready_To_Cloak() const
{
    GAME_ASSERT(IsActive);
    return true;
}

bool TechnoClass::Is_Weapon_Equipped() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().Primary != nullptr;
}

int TechnoClass::Rearm_Delay(bool) const
{
    GAME_ASSERT(IsActive);
    return 3;
}

int TechnoClass::Threat_Value() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().ThreatPoints;
}

int TechnoClass::Threat_Range(int control) const
{
    GAME_ASSERT(IsActive);
    if (control == -1) return -1;
    int range = Techno_Type_Class().GuardRange;
    if (control == 0) return range;
    if (range == 0) {
        int primary = Weapon_Range(0);
        int secondary = Weapon_Range(1);
        range = primary > secondary ? primary : secondary;
    }
    range *= 2;
    return range < 0 ? 0 : range > 2560 ? 2560 : range;
}

void TechnoClass::Response_Select() { GAME_ASSERT(IsActive); }
void TechnoClass::Response_Move() { GAME_ASSERT(IsActive); }
void TechnoClass::Response_Attack() { GAME_ASSERT(IsActive); }

bool TechnoClass::Player_Assign_Mission(MissionType, TARGET, TARGET)
{
    GAME_ASSERT(IsActive);
    return false;
}

bool TechnoClass::Acquire_Nearby_Target(ThreatType)
{
    GAME_ASSERT(IsActive);
    return Target != TARGET_NONE;
}

bool TechnoClass::In_Range_Of_Target(TARGET, int) const
{
    GAME_ASSERT(IsActive);
    return false;
}

bool TechnoClass::In_Range_Of_Object(const ObjectClass*, int) const
{
    GAME_ASSERT(IsActive);
    return false;
}

FireErrorType TechnoClass::Can_Fire(TARGET target, int) const
{
    GAME_ASSERT(IsActive);
    return target == TARGET_NONE ? FIRE_NO_TARGET : FIRE_ILLEGAL;
}

TARGET TechnoClass::Find_Best_Target(ThreatType) const
{
    GAME_ASSERT(IsActive);
    return TARGET_NONE;
}

void TechnoClass::Assign_Target(TARGET target)
{
    GAME_ASSERT(IsActive);
    if (target == Target) return;
    if (target == As_Target(this)) {
        target = Cell_As_Target(Cell_Of_Coord(Center_Coord()));
    } else if (target != TARGET_NONE && Target_Kind(target) != RTTI_CELL) {
        ObjectClass* object = As_Object(target);
        if (object == nullptr || !object->IsActive || object->Strength <= 0) target = TARGET_NONE;
    }
    Target = target;
}

BulletClass* TechnoClass::Fire_At(TARGET, int)
{
    GAME_ASSERT(IsActive);
    return nullptr;
}

bool TechnoClass::Captured(HouseClass*)
{
    GAME_ASSERT(IsActive);
    return false;
}

bool TechnoClass::Electric_Zap(TARGET, int, ObjectClass** hit, COORDINATE, const uint8_t*)
{
    GAME_ASSERT(IsActive);
    if (hit != nullptr) *hit = nullptr;
    return false;
}

const uint8_t* TechnoClass::Remap_Table() const
{
    GAME_ASSERT(IsActive);
    if (!House.Is_Valid()) return nullptr;
    const TechnoTypeClass& type = Techno_Type_Class();
    return House->Remap_Table(Flasher.IsLit != 0, type.IsRemappable ? type.RemapKind : 0);
}

void TechnoClass::Draw_Pips(int, int, int) const { GAME_ASSERT(IsActive); }
void TechnoClass::Start_Uncloak() { GAME_ASSERT(IsActive); }
void TechnoClass::Start_Cloak() { GAME_ASSERT(IsActive); }

// --- debug screen ---

void TechnoClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Set_Cursor(10, 7);
    mono->Printf("%2d", int(FiringStage.Rate));
    mono->Set_Cursor(14, 7);
    mono->Printf("%2d", int(FiringStage.Step));
    mono->Set_Cursor(49, 1);
    mono->Printf("%3d", int(Ammo));
    mono->Set_Cursor(71, 1);
    mono->Printf("$%4d", int(PurchasePrice));
    mono->Set_Cursor(54, 1);
    mono->Printf("%3d", int(ArmTimer.Value()));
    if (Cargo.CargoHold != nullptr) {
        mono->Set_Cursor(1, 5);
        mono->Printf("%08X", unsigned(As_Target(Cargo.CargoHold)));
    }
    if (Target != TARGET_NONE) {
        mono->Set_Cursor(29, 3);
        mono->Printf("%08X", unsigned(Target));
    }
    if (SuspendedTarget != TARGET_NONE) {
        mono->Set_Cursor(38, 3);
        mono->Printf("%08X", unsigned(SuspendedTarget));
    }
    if (ArchiveTarget != TARGET_NONE) {
        mono->Set_Cursor(69, 5);
        mono->Printf("%08X", unsigned(ArchiveTarget));
    }
    mono->Set_Cursor(47, 3);
    mono->Printf("%02X:%02X", unsigned(PrimaryFacing.Current_Facing()), unsigned(PrimaryFacing.Desired_Facing()));
    mono->Set_Cursor(64, 1);
    mono->Printf("%d(%d)", int(CloakState), int(CloakStage.Step));

    uint32_t flags = Flag_Word();
    auto box = [&](int bit, int x, int y) { mono->Fill_Attribute(x, y, 12, 1, (flags >> bit) & 1 ? 112 : 2); };
    for (int bit = 0; bit <= 2; ++bit) box(bit, 14, 15 + bit);
    for (int bit = 3; bit <= 7; ++bit) box(bit, 27, 13 + bit - 3);
    for (int bit = 8; bit <= 11; ++bit) box(bit, 40, 13 + bit - 8);
    mono->Set_Cursor(47, 17);
    mono->Printf("%3d", int(InvulnerabilityTimer.Value()));
    mono->Fill_Attribute(40, 17, 12, 1, InvulnerabilityTimer.Value() != 0 ? 112 : 2);
    RadioClass::Debug_Dump(mono);
}

// --- saved record ---

uint32_t TechnoClass::Flag_Word() const
{
    return uint32_t(IsSurplus) | uint32_t(IsProvoked) << 1 | uint32_t(CanCloak) << 2 | uint32_t(IsPrimary) << 3 |
           uint32_t(IsOnLoan) << 4 | uint32_t(HasEnteredMap) << 5 | uint32_t(IsRecoiling) << 6 |
           uint32_t(IsTethered) << 7 | uint32_t(IsOwnedByPlayer) << 8 | uint32_t(IsDiscoveredByPlayer) << 9 |
           uint32_t(IsDiscoveredByComputer) << 10 | uint32_t(IsBit11) << 11 | uint32_t(IsRightBarrel) << 12;
}

void TechnoClass::Set_Flag_Word(uint32_t flags)
{
    IsSurplus = flags & 1;
    IsProvoked = (flags >> 1) & 1;
    CanCloak = (flags >> 2) & 1;
    IsPrimary = (flags >> 3) & 1;
    IsOnLoan = (flags >> 4) & 1;
    HasEnteredMap = (flags >> 5) & 1;
    IsRecoiling = (flags >> 6) & 1;
    IsTethered = (flags >> 7) & 1;
    IsOwnedByPlayer = (flags >> 8) & 1;
    IsDiscoveredByPlayer = (flags >> 9) & 1;
    IsDiscoveredByComputer = (flags >> 10) & 1;
    IsBit11 = (flags >> 11) & 1;
    IsRightBarrel = (flags >> 12) & 1;
}

void TechnoClass::Walk(RecordWalker& w)
{
    RadioClass::Walk(w);
    w.Bits("Flasher",
           [&] { return uint32_t(Flasher.FlashCount) | uint32_t(Flasher.IsLit) << 7; },
           [&](uint32_t v) {
               Flasher.FlashCount = v & 0x7F;
               Flasher.IsLit = (v >> 7) & 1;
           },
           4);
    FiringStage.Walk(w, "FiringStage.Step", "FiringStage.Timer", "FiringStage.Rate");
    Cargo.Walk(w);
    Walk_Door(w, Door);
    w.Int("TargetBonus", TargetBonus, 2);
    w.Bits("Flags", [&] { return Flag_Word(); }, [&](uint32_t v) { Set_Flag_Word(v); }, 4);
    Walk_Fixed(w, "ArmorBias", ArmorBias);
    Walk_Fixed(w, "FirepowerBias", FirepowerBias);
    Walk_Countdown(w, "IdleTimer", IdleTimer);
    Walk_Countdown(w, "InvulnerabilityTimer", InvulnerabilityTimer);
    w.Int("SpiedByMask", SpiedByMask, 4);
    w.Target("ArchiveTarget", ArchiveTarget);
    w.Int("House", House.ID, 4, -1, HOUSE_HEAP_SIZE - 1);
    w.Int("CloakState", CloakState, 1, UNCLOAKED, UNCLOAKING);
    CloakStage.Walk(w, "CloakStage.Step", "CloakStage.Timer", "CloakStage.Rate");
    Walk_Countdown(w, "CloakDelayTimer", CloakDelayTimer);
    w.Target("Target", Target);
    w.Target("SuspendedTarget", SuspendedTarget);
    w.Int("PrimaryFacing.Current", PrimaryFacing.Current, 1);
    w.Int("PrimaryFacing.Desired", PrimaryFacing.Desired, 1);
    Walk_Countdown(w, "ArmTimer", ArmTimer);
    w.Int("Ammo", Ammo, 4);
    w.Int("PurchasePrice", PurchasePrice, 4);

}

void TechnoClass::Repair_Loaded()
{
    IdleTimer = 0;
    CloakStage = StageCounter();
}

void TechnoClass::Code_Pointers()
{
    // The walk writes every reference as a target number from the live
    // pointer, so nothing needs turning into numbers first.
    RadioClass::Code_Pointers();
}

void TechnoClass::Decode_Pointers()
{
    RadioClass::Decode_Pointers();
    Decode_Radio();
    Cargo.Decode_Pointers();
    if (House.ID != -1 && !Houses.Is_Allocated(House.ID)) {
        Decode_Failed("House", Build_Target(RTTI_HOUSE, uint32_t(House.ID)));
        House.ID = -1;
    }
    Decode_Target("Target", Target);
    Decode_Kept_Target("SuspendedTarget", SuspendedTarget);
    Decode_Kept_Target("ArchiveTarget", ArchiveTarget);
}
