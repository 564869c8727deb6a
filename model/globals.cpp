// The game's global objects, built in one fixed order before the program's
// main work begins and destroyed in the reverse order at its end. Kept in
// this one module so that no global depends on another module's static
// set-up.

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/logic.h"
#include "net/ipxmgr.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "shell/theme.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "ui/options.h"
#include "units/vessel.h"

// The heaps: objects first, then types, each built without slots. Their
// capacities come at game initialisation (types) and once the rules are
// read (objects).
TypedHeapClass<AircraftClass> Aircraft;
TypedHeapClass<AnimClass> Anims;
TypedHeapClass<BuildingClass> Buildings;
TypedHeapClass<BulletClass> Bullets;
TypedHeapClass<FactoryClass> Factories;
TypedHeapClass<HouseClass> Houses;
TypedHeapClass<InfantryClass> Infantry;
TypedHeapClass<OverlayClass> Overlays;
TypedHeapClass<SmudgeClass> Smudges;
TypedHeapClass<TeamClass> Teams;
TypedHeapClass<TeamTypeClass> TeamTypes;
TypedHeapClass<TemplateClass> Templates;
TypedHeapClass<TerrainClass> Terrains;
TypedHeapClass<TriggerClass> Triggers;
TypedHeapClass<UnitClass> Units;
TypedHeapClass<VesselClass> Vessels;
TypedHeapClass<TriggerTypeClass> TriggerTypes;
TypedHeapClass<HouseTypeClass> HouseTypes;
TypedHeapClass<BuildingTypeClass> BuildingTypes;
TypedHeapClass<AircraftTypeClass> AircraftTypes;
TypedHeapClass<InfantryTypeClass> InfantryTypes;
TypedHeapClass<BulletTypeClass> BulletTypes;
TypedHeapClass<AnimTypeClass> AnimTypes;
TypedHeapClass<UnitTypeClass> UnitTypes;
TypedHeapClass<VesselTypeClass> VesselTypes;
TypedHeapClass<TemplateTypeClass> TemplateTypes;
TypedHeapClass<TerrainTypeClass> TerrainTypes;
TypedHeapClass<OverlayTypeClass> OverlayTypes;
TypedHeapClass<SmudgeTypeClass> SmudgeTypes;

PixelBufferClass LowResPage(320, 200, nullptr);
PixelBufferClass LowResScreen;
PublicKeyClass BuiltinPublicKey;
PublicKeyClass BuiltinPrivateKey;
QVINIClass RulesINI;
RulesClass Rules;
RandomClass NonSyncRandom(0);
RandomStrawClass KeyRandomSource;
DynamicVectorClass<ObjectClass*> CurrentObject;
VersionClass VersionInfo;
ScenarioClass CurrentScenario;
int ScenarioNumber = 0;
PlayerOptionsClass PlayerOptions;
LogicClass Logic;
int ScenarioInitDepth = 0;
ThemeClass ThemePlayer;
MapEditorClass Map;
bool SelectionVoiceOn = true;
bool FormMove = false;
uint8_t FormSpeed = 2;
uint8_t FormMaxSpeed = 255;
PaletteClass InterfacePalette;
PaletteClass GamePalette;
PaletteClass AdjustedPalette;
PaletteClass BlackPalette;
PaletteClass WhitePalette(RGBClass(63, 63, 63));
PaletteClass OriginalPalette;
PaletteClass ScorePalette;
DynamicVectorClass<TriggerClass*> HouseTriggers[20];
DynamicVectorClass<TriggerClass*> MapTriggers;
DynamicVectorClass<TriggerClass*> LogicTriggers;
SessionClass Session;
// The LAN and internet connections: set-up packets of up to 198 bytes on
// 10 entries, game packets of up to 520 on 8 a player.
IPXManagerClass IpxManager(198, 520, 10, 8, 0x8813, 0xAA00);
EventRingClass<OUT_LIST_SIZE> OutList;
TickCountdownClass FrameTimer(TICK_SYSTEM, 0, true);
TickCountdownClass EndCountdown(TICK_SYSTEM, 0, true);
CountdownClass<SystemTickSource> SystemCountdown(0);
CDDriveListClass CDDriveList;
// The logo movie's page (not one of the list above).
PixelBufferClass HighResMoviePage(640, 400, nullptr);

// The heaps behind the heap-index pointers. Vehicles and ships are never
// held that way.
QVPTR_HEAP(AircraftClass) = &Aircraft;
QVPTR_HEAP(AnimClass) = &Anims;
QVPTR_HEAP(BuildingClass) = &Buildings;
QVPTR_HEAP(BulletClass) = &Bullets;
QVPTR_HEAP(FactoryClass) = &Factories;
QVPTR_HEAP(HouseClass) = &Houses;
QVPTR_HEAP(InfantryClass) = &Infantry;
QVPTR_HEAP(OverlayClass) = &Overlays;
QVPTR_HEAP(SmudgeClass) = &Smudges;
QVPTR_HEAP(TeamClass) = &Teams;
QVPTR_HEAP(TeamTypeClass) = &TeamTypes;
QVPTR_HEAP(TemplateClass) = &Templates;
QVPTR_HEAP(TerrainClass) = &Terrains;
QVPTR_HEAP(TriggerClass) = &Triggers;
QVPTR_HEAP(TriggerTypeClass) = &TriggerTypes;
QVPTR_HEAP(HouseTypeClass) = &HouseTypes;
QVPTR_HEAP(BuildingTypeClass) = &BuildingTypes;
QVPTR_HEAP(AircraftTypeClass) = &AircraftTypes;
QVPTR_HEAP(InfantryTypeClass) = &InfantryTypes;
QVPTR_HEAP(BulletTypeClass) = &BulletTypes;
QVPTR_HEAP(AnimTypeClass) = &AnimTypes;
QVPTR_HEAP(UnitTypeClass) = &UnitTypes;
QVPTR_HEAP(VesselTypeClass) = &VesselTypes;
QVPTR_HEAP(TemplateTypeClass) = &TemplateTypes;
QVPTR_HEAP(TerrainTypeClass) = &TerrainTypes;
QVPTR_HEAP(OverlayTypeClass) = &OverlayTypes;
QVPTR_HEAP(SmudgeTypeClass) = &SmudgeTypes;
