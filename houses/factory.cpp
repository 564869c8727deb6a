#include "houses/factory.h"

#include <algorithm>
#include <string>

#include "houses/house.h"
#include "model/savetimer.h"
#include "model/target.h"
#include "model/techno.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"

namespace {

// Low power slows production by at most this much: 1/16.
constexpr uint16_t LEAST_POWER = 16;

// A pointer field left holding its saved number until the decode pass: the
// number plus one, so that none (0) stays distinct from house 0.
template <class T>
uint32_t Held_Number(T* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace

FactoryClass::FactoryClass() : RTTI(RTTI_FACTORY), ID(Factories.ID(this)), IsActive(1), IsSuspended(0), IsDifferent(0)
{
    Timer = 0;
    Timer.Stop();
}

FactoryClass::~FactoryClass()
{
    if (GameRunning && IsActive) Abandon();
    IsActive = 0;
    Keep_Slot_Stores();
}

void FactoryClass::Clear_All()
{
    while (Factories.Count() > 0) {
        FactoryClass* factory = Factories.Active_Ptr(Factories.Count() - 1);
        // Its object and house went with their own heaps.
        factory->Object = nullptr;
        factory->House = nullptr;
        delete factory;
    }
}

int FactoryClass::Biased_Price() const
{
    if (Object == nullptr) return 0;
    int cost = Object->Techno_Type_Class().Build_Cost();
    const HouseClass* owner = Object->House;
    return owner != nullptr ? owner->CostBias * cost : cost;
}

bool FactoryClass::Set(const TechnoTypeClass* type, HouseClass* house)
{
    Abandon();
    IsSuspended = 1;
    IsDifferent = 1;
    Timer = 0;
    Timer.Stop();
    Rate = 0;
    Stage = 0;
    if (type == nullptr) return false;
    // The new object is its house's at once, though it is not on the map.
    ObjectClass* made = type->Create_Object(house);
    Object = made != nullptr ? static_cast<TechnoClass*>(made) : nullptr;
    if (Object == nullptr) return false;
    House = static_cast<HouseClass*>(Object->House);
    Balance = Biased_Price();
    Object->PurchasePrice = Balance;
    return true;
}

bool FactoryClass::Start()
{
    if (Object == nullptr || !IsSuspended || Has_Completed()) return false;
    if (House == nullptr || House->Available_Money() < Cost_Per_Tick()) return false;

    int64_t time = Object->Build_Time();
    // A computer house builds slower the lower its IQ when the difficulty
    // says so: twice as long at IQ 0, as given at the top IQ.
    if (!House->IsHuman && House->Difficulty < HOUSE_DIFFICULTY_COUNT && Rules.Diff[House->Difficulty].IsBuildSlowdown) {
        int levels = Rules.MaxIQ;
        FixedClass f(unsigned(std::max(0, levels + House->IQ)), unsigned(std::max(0, 2 * levels)));
        if (f.Raw() != 0 && f.Raw() != 256) {
            uint32_t inverse = std::min<uint32_t>(65536u / f.Raw(), 0xFFFF);
            time = (time * inverse + 128) >> 8;
        }
    }
    // Short power slows it, down to a sixteenth of the speed.
    uint16_t power = std::clamp<uint16_t>(House->Power_Fraction().Raw(), LEAST_POWER, 256);
    if (power != 256) time = ((uint64_t(time) << 8) + 128) / power;

    Rate = int32_t(std::clamp<int64_t>(time / FACTORY_STAGES, 1, 255));
    Timer = uint32_t(Rate);
    IsSuspended = 0;
    // Running now: the sidebar's clock drops its hold mark.
    IsDifferent = 1;
    return true;
}

bool FactoryClass::Suspend()
{
    if (IsSuspended) return false;
    IsSuspended = 1;
    IsDifferent = 1;
    Timer.Stop();
    Rate = 0;
    return true;
}

bool FactoryClass::Abandon()
{
    if (Object == nullptr) return false;
    if (House != nullptr && House->IsActive) House->Refund_Money(Biased_Price() - Balance);
    Balance = 0;
    // The program deletes it on its own behalf: no game reaction.
    if (Object->IsActive) {
        ++ScenarioInitDepth;
        delete Object;
        --ScenarioInitDepth;
    }
    Object = nullptr;
    SpecialItem = -1;
    Timer.Stop();
    Rate = 0;
    Stage = 0;
    IsSuspended = 1;
    IsDifferent = 1;
    return true;
}

void FactoryClass::Per_Tick_Logic()
{
    if (IsSuspended || Object == nullptr || Has_Completed()) return;
    if (House == nullptr || !House->IsActive) return;
    if (Timer.Value() != 0 || Rate == 0) return;

    ++Stage;
    Timer = uint32_t(Rate);
    IsDifferent = 1;
    int cost = std::min(Cost_Per_Tick(), int(Balance));
    if (cost > House->Available_Money()) {
        // Not enough money: the stage waits and is tried again.
        --Stage;
    } else {
        House->Spend_Money(cost);
        Balance -= cost;
    }

    if (Stage >= FACTORY_STAGES) {
        IsSuspended = 1;
        Timer.Stop();
        Rate = 0;
        House->Spend_Money(Balance);
        Balance = 0;
    }
}

bool FactoryClass::Stage_Changed()
{
    bool changed = IsDifferent;
    IsDifferent = 0;
    return changed;
}

bool FactoryClass::Completed()
{
    if (!Has_Completed()) return false;
    Object = nullptr;
    Stage = 0;
    IsSuspended = 1;
    IsDifferent = 1;
    Timer.Stop();
    Rate = 0;
    return true;
}

int FactoryClass::Cost_Per_Tick() const
{
    if (Object == nullptr) return 0;
    // The stages share what is left evenly; the last pays the rest.
    if (Stage < FACTORY_STAGES) return Balance / (FACTORY_STAGES - Stage);
    return Balance;
}

// --- the saved record ---

void FactoryClass::Walk(RecordWalker& w)
{
    w.Int("Stage", Stage, 4, 0, FACTORY_STAGES);
    Walk_Countdown(w, "Timer", Timer);
    w.Int("Rate", Rate, 4, 0, 255);
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Bits(
        "Flags", [&] { return IsActive | IsSuspended << 1 | IsDifferent << 2; },
        [&](uint32_t v) {
            IsActive = v & 1;
            IsSuspended = (v >> 1) & 1;
            IsDifferent = (v >> 2) & 1;
        },
        4);
    w.Int("Balance", Balance, 4, 0, INT32_MAX);
    w.Int("Reserved", Reserved, 4, 0, 0);
    w.Pointer("Object", Object);
    w.Int("SpecialItem", SpecialItem, 4, -1, -1);
    // The house as its house type number, -1 for none.
    int32_t house = -1;
    if (!w.Is_Reading()) {
        house = House != nullptr ? House->Type_Number() : -1;
    }
    w.Int("House", house, 4, -1, HOUSE_COUNT - 1);
    if (w.Is_Reading()) House = reinterpret_cast<HouseClass*>(static_cast<uintptr_t>(house + 1));
}

bool FactoryClass::Decode_Pointers()
{
    Decode_Pointer("Object", Object, As_Techno);
    uint32_t house = Held_Number(House);
    House = house != 0 ? HouseClass::Find_By_Type(int(house) - 1) : nullptr;
    bool ok = true;
    if (house != 0 && House == nullptr) {
        Decode_Failed("House", Build_Target(RTTI_HOUSE, house - 1));
        ok = false;
    }
    // Production belongs to its house: an object in production is the
    // paying house's own.
    const HouseClass* owner = Object != nullptr ? static_cast<HouseClass*>(Object->House) : nullptr;
    if (Object != nullptr && (House == nullptr || owner != House)) {
        Decode_Failed("Object", Build_Target(Object->RTTI, uint32_t(Object->ID)));
        Object = nullptr;
        ok = false;
    }
    return ok;
}
