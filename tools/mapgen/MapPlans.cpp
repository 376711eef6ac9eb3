// The three bundled maps. Objects name the cell their author meant; the builder moves
// one to the nearest free cell of its ground when something already stands there, so
// the plans stay short lists of intentions rather than surveyed coordinates.
#include <string>

#include "MapPlan.h"
#include "MapTexts.h"
#include "core/EnumNames.h"

namespace mapgen {

namespace {

using namespace texts;

// Attribute values are held as text, so numbers pass through here: 15 becomes L"15", with no
// padding or grouping.
std::wstring Num(int value) {
    return std::to_wstring(value);
}

// Owners are written as the colour word from the game's own table rather than as a number. The id
// indexes that table directly, so it has to be a real player: Castle and Ownerable test for
// PID_NEUTRAL before they call this, and Hero relies on its callers to pass a player.
std::wstring Colour(PLAYER_ID id) {
    return PLAYER_WORD_COLORS[id].CStr();
}

// ---- One object of each kind, as the plans place them.

ObjectPlan Hero(const wchar_t* proto, PLAYER_ID owner, int x, int y) {
    // The braces follow the field order of ObjectPlan: kind, position, attributes, children,
    // texts. The two empty ones at the end are children and texts, which the callers fill in
    // afterwards where an object needs them.
    return {ObjectKind::kHero, {x, y}, {{L"ProtoId", proto}, {L"OwnerId", Colour(owner)}}, {}, {}};
}

// Starts from the plain hero and adds a name in nine languages. The name is the same kHeroName
// whichever prototype is given, so each map uses this for one hero only.
ObjectPlan NamedHero(const wchar_t* proto, PLAYER_ID owner, int x, int y) {
    ObjectPlan plan = Hero(proto, owner, x, y);
    plan.texts.push_back({L"CustomName", TET_HERO_CNAME, kHeroName});
    return plan;
}

// layout: "S0" .. "G1", the castle's size and orientation.
ObjectPlan Castle(CTL_TYPE type, const wchar_t* layout, PLAYER_ID owner, int x, int y) {
    // For a castle, ProtoId carries the layout and ProtoType the town type, so
    // Castle(CTLT_CITADEL, L"M0", ...) is a citadel in layout M0. Swapping the two would still
    // compile, as both end up as plain text.
    ObjectPlan plan{
        ObjectKind::kCastle, {x, y}, {{L"ProtoId", layout}, {L"ProtoType", CASTLE_TYPE_ID[type].CStr()}}, {}, {}};
    // A neutral castle gets no OwnerId attribute at all, instead of one with a special value.
    if (owner != PID_NEUTRAL) plan.attributes.emplace_back(L"OwnerId", Colour(owner));
    return plan;
}

// A neutral town held by one stack of creatures. The owner is fixed to PID_NEUTRAL, which is why
// there is no parameter for it, and the custom name is the same kCastleName for each town made
// here.
ObjectPlan GuardedCastle(CTL_TYPE type, const wchar_t* layout, int x, int y, CREATURE_TYPE creature, int count) {
    ObjectPlan plan = Castle(type, layout, PID_NEUTRAL, x, y);
    // The dotted path puts a Creature element inside a Garrison element below the castle. Only
    // slot 0 is filled, so the whole garrison stands in one stack: a count of 40 is forty
    // creatures in that slot.
    plan.children.push_back(
        {L"Garrison.Creature", {{L"Slot", L"0"}, {L"Type", CREAT_ID[creature].CStr()}, {L"Count", Num(count)}}});
    plan.texts.push_back({L"CustomName", TET_CASTLE_CNAME, kCastleName});
    return plan;
}

// Ships name their kind under Proto, where heroes, castles and visitables use ProtoId. Each one
// starts with the same angle.
ObjectPlan Ship(const wchar_t* kind, int x, int y) {
    return {ObjectKind::kShip, {x, y}, {{L"Proto", kind}, {L"Angle", L"3"}}, {}, {}};
}

// The caller passes only the attributes particular to the item. The list is taken by value, so
// putting Type in front changes this copy and not the caller's list. For a campfire the list is
// empty and Type is its only attribute.
ObjectPlan Item(const wchar_t* type, int x, int y, AttributeList attributes = {}) {
    attributes.insert(attributes.begin(), {L"Type", type});
    return {ObjectKind::kMapItem, {x, y}, attributes, {}, {}};
}

// Creature and disposition go in as the names from the game's tables and the count as digits, so a
// stack of 12 orcs gets Count L"12". JoinVal is the same for each guard placed through here, so a
// guard that needs another value has to change it after the call.
ObjectPlan Guard(CREATURE_TYPE creature, int count, GUARD_DISPOS disposition, int x, int y) {
    return {ObjectKind::kGuard,
            {x, y},
            {{L"Type", CREAT_ID[creature].CStr()},
             {L"Count", Num(count)},
             {L"Disposition", GUARD_DISPOS_ID[disposition].CStr()},
             {L"JoinVal", L"20"}},
            {},
            {}};
}

// The channel is stored as InIndex, the attribute teleports use for their own channel, so a marker
// can be the far end named by a teleport's OutIndex.
ObjectPlan Marker(int channel, int x, int y) {
    return {ObjectKind::kMarker, {x, y}, {{L"InIndex", Num(channel)}}, {}, {}};
}

// Works as Item does, but leads with ProtoId. Extra attributes are for prototypes that would
// otherwise leave something open, such as the spell of a shrine or the creature count of a
// dwelling.
ObjectPlan Visitable(const wchar_t* proto, int x, int y, AttributeList attributes = {}) {
    attributes.insert(attributes.begin(), {L"ProtoId", proto});
    return {ObjectKind::kVisitable, {x, y}, attributes, {}, {}};
}

// With the owner left out, the building is unowned and carries no OwnerId, by the same rule as in
// Castle.
ObjectPlan Ownerable(const wchar_t* proto, int x, int y, PLAYER_ID owner = PID_NEUTRAL) {
    ObjectPlan plan{ObjectKind::kOwnerable, {x, y}, {{L"ProtoId", proto}}, {}, {}};
    if (owner != PID_NEUTRAL) plan.attributes.emplace_back(L"OwnerId", Colour(owner));
    return plan;
}

// ---- Groups of objects every map holds.

// A hermit who gives gold to a hero of level 2 or more, and an ambush of bandits.
void AddEvents(std::vector<ObjectPlan>& objects, int x, int y) {
    // The mask 63 is 1 + 2 + 4 + 8 + 16 + 32, the six lowest bits, so it covers as many players as
    // the largest map seats. The timed events in Events() use the same mask, written as 0x3F.
    ObjectPlan hermit{ObjectKind::kMapEvent, {x, y}, {{L"PlayerMask", L"63"}, {L"Flags", L"3"}}, {}, {}};
    // Two children share the path Rewards.Reward. The children are a list and not a map, so both
    // rewards are kept, in this order.
    hermit.children.push_back(
        {L"Rewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"1500"}}});
    hermit.children.push_back({L"Rewards.Reward", {{L"Type", L"EXPERIENCE"}, {L"Quantity", L"500"}}});
    // The requirement decides which of the two texts below applies: RewardMessage when the hero
    // meets it, RFailMessage when not.
    hermit.children.push_back({L"Reqs.Req", {{L"Type", L"LEVEL"}, {L"Level", L"2"}}});
    hermit.texts.push_back({L"RewardMessage", TET_MEVENT_REWMSG, kEventReward});
    hermit.texts.push_back({L"RFailMessage", TET_MEVENT_RFAILMSG, kEventFail});
    objects.push_back(hermit);

    // Four cells east of the hermit in the same row, so a caller needs land at both (x, y) and (x
    // + 4, y). AddEvents(o, 3, 26) puts them at (3, 26) and (7, 26).
    ObjectPlan ambush{ObjectKind::kMapEvent, {x + 4, y}, {{L"PlayerMask", L"63"}, {L"Flags", L"3"}}, {}, {}};
    ambush.children.push_back({L"Guard.Creature", {{L"Slot", L"0"}, {L"Type", L"ROGUE"}, {L"Count", L"12"}}});
    ambush.children.push_back(
        {L"Rewards.Reward", {{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"war_horn"}, {L"Mod", L"0"}}});
    ambush.texts.push_back({L"AttackMessage", TET_MEVENT_ATTMSG, kEventAttack});
    objects.push_back(ambush);
}

// Every kind of map item, the three guard dispositions and a key guard with its
// keymaster, from (x, y) along a row.
void AddItemsAndGuards(std::vector<ObjectPlan>& objects, int x, int y, int key) {
    // The twelve objects take one column each, from x to x + 11, and alternate between rows y and
    // y + 2, so that neighbours are not side by side. From (19, 2) on the smallest map the last
    // one lands at (30, 4), inside its 32 columns; a start further east than 20 would run off that
    // map.
    objects.push_back(Item(L"MINERAL", x, y, {{L"MineralType", L"GOLD"}, {L"MineralCount", L"750"}}));
    objects.push_back(Item(L"MINERAL", x + 1, y + 2, {{L"MineralType", L"WOOD"}, {L"MineralCount", L"8"}}));
    objects.push_back(Item(L"MANACRYSTAL", x + 2, y, {{L"Count", L"10"}}));
    objects.push_back(Item(L"CAMPFIRE", x + 3, y + 2));
    ObjectPlan chest = Item(L"CHEST", x + 4, y);
    chest.texts.push_back({L"Message", TET_MAPITEM_MSG, kChestNote});
    objects.push_back(chest);
    objects.push_back(Item(L"ARTIFACT", x + 5, y + 2, {{L"ArtifactId", L"short_sword"}}));
    objects.push_back(Item(L"SPELLSCROLL", x + 6, y, {{L"SpellId", L"HASTE"}}));
    objects.push_back(Item(L"LAMP", x + 7, y + 2));
    // The callers pass a PLAYER_ID as the key, which converts to int without a cast. It is written
    // as a number here, unlike owners, which are written as colour words.
    objects.push_back(Item(L"KEYGUARD", x + 8, y, {{L"KeyType", Num(key)}}));
    ObjectPlan wolves = Guard(CREAT_WHITE_WOLF, 15, GDISP_AGGRESSIVE, x + 9, y + 2);
    wolves.texts.push_back({L"IntroMessage", TET_MAPGUARD_INTROMSG, kGuardWarning});
    objects.push_back(wolves);
    objects.push_back(Guard(CREAT_PEASANT, 30, GDISP_COMPLIANT, x + 10, y));
    objects.push_back(Guard(CREAT_ORC, 12, GDISP_SAVAGE, x + 11, y + 2));
}

// One visitable of every kind (the first prototype of each), around (x, y).
void AddVisitableKinds(std::vector<ObjectPlan>& objects, int x, int y) {
    // A grid with columns 3 apart and rows 4 apart, covering x to x + 12 and y to y + 12. On the
    // smallest map it starts at (2, 8) and its last column is 14, the last land column of the
    // western island, so a wider spacing would put objects in the strait.
    ObjectPlan shrine = Visitable(L"shrine_1", x, y, {{L"Spell", L"MAGICARROW"}});
    shrine.texts.push_back({L"CustomMessage", TET_VIS_INTROMSG, kShrineWelcome});
    objects.push_back(shrine);
    objects.push_back(Visitable(L"stables", x + 3, y));
    objects.push_back(Visitable(L"gazebo", x + 6, y));
    objects.push_back(Visitable(L"magic_well", x + 9, y));
    objects.push_back(Visitable(L"fountain", x + 12, y));
    objects.push_back(Visitable(L"training_grounds", x, y + 4));
    objects.push_back(Visitable(L"dwel_peasant", x + 3, y + 4, {{L"CreatCount", L"25"}}));
    objects.push_back(Visitable(L"witch_hut", x + 6, y + 4, {{L"SecondarySkill", L"LOGISTICS"}}));
    objects.push_back(Visitable(L"obelisk", x + 9, y + 4));
    objects.push_back(Visitable(L"sign", x + 12, y + 4));
    objects.push_back(Visitable(L"windmill", x, y + 8));
    objects.push_back(Visitable(L"water_mill", x + 3, y + 8));
    objects.push_back(Visitable(L"crypt", x + 6, y + 8));
    objects.push_back(Visitable(L"tree_of_knowledge", x + 9, y + 8));
    objects.push_back(Visitable(L"war_academy", x + 12, y + 8));
    objects.push_back(Visitable(L"keymaster_red", x, y + 12));
    objects.push_back(Visitable(L"ruins", x + 3, y + 12));
    // The teleport's OutIndex 2 is the channel of the marker placed next, so the two belong
    // together and must be renumbered together. Channels 1 and 2 are taken on each map that calls
    // this function; other teleports need different numbers.
    objects.push_back(Visitable(L"teleport", x + 6, y + 12, {{L"InIndex", L"1"}, {L"OutIndex", L"2"}}));
    objects.push_back(Marker(2, x + 9, y + 12));
}

// Places eight buildings over x to x + 6 and y to y + 8. Only the ore mine and the sawmill go to
// the given owner; the rest start unowned so that players have something to capture. With
// PID_NEUTRAL all eight are unowned.
void AddOwnerables(std::vector<ObjectPlan>& objects, int x, int y, PLAYER_ID owner) {
    // No owner is passed on purpose of the rule above: the gold mine stays neutral on each map and
    // is held by 20 goblins, whichever player gets the ore mine and the sawmill.
    ObjectPlan gold = Ownerable(L"mine_gold", x, y);
    gold.texts.push_back({L"IntroMessage", TET_OWN_INTROMSG, kMineWelcome});
    gold.children.push_back({L"Guard.Creature", {{L"Slot", L"0"}, {L"Type", L"GOBLIN"}, {L"Count", L"20"}}});
    objects.push_back(gold);
    objects.push_back(Ownerable(L"mine_ore", x + 3, y, owner));
    objects.push_back(Ownerable(L"sawmill", x + 6, y, owner));
    objects.push_back(Ownerable(L"alchemist_lab", x, y + 4));
    objects.push_back(Ownerable(L"mine_gems", x + 3, y + 4));
    objects.push_back(Ownerable(L"mine_crystal", x + 6, y + 4));
    objects.push_back(Ownerable(L"mine_sulfur", x, y + 8));
    objects.push_back(Ownerable(L"watchtower", x + 3, y + 8));
}

// The same two events serve all three maps, so a change here alters every bundled file. The first
// gives 500 gold and 5 wood from day 7 and repeats weekly; the second comes on day 10 and does not
// repeat. The minerals are pairs of type and amount.
std::vector<TimeEventPlan> Events() {
    return {
        {L"Harvest", kHarvest, 0x3F, 7, EFREQ_1WEEK, {{MINERAL_GOLD, 500}, {MINERAL_WOOD, 5}}, 3},
        {L"Merchants", kMerchants, 0x3F, 10, EFREQ_NEVER, {{MINERAL_GEMS, 3}, {MINERAL_CRYSTAL, 3}}, 1},
    };
}

// ---- The maps.

// 32 x 32: two islands in a strait, a human against a computer.
MapPlan TwinIsles() {
    // The empty braces zero the numbers and pointers, so a field that is not set below has a
    // defined value and the output stays the same from run to run.
    MapPlan plan{};
    plan.file = "twin_isles.hmx";
    // In the three plans the side of the map is 32 shifted left by this class: 0 gives 32, 1 gives
    // 64 and 3 gives 256. The coordinates below have to suit that side.
    plan.sizeClass = 0;
    plan.name = kTwinIslesName;
    plan.description = kTwinIslesDesc;
    plan.author = L"Vendaria";
    plan.version = L"1.0";
    plan.gameMode = GMODE_SPLAYER;
    plan.base = SURF_WATER;
    // Later regions cover earlier ones, so the sand and snow must follow the two islands they lie
    // on. Both ends of a box count: the islands fill columns 1 to 14 and 18 to 31, which leaves
    // columns 15, 16 and 17 as the strait.
    plan.regions = {
        {Region::kRect, 1, 1, 14, 30, SURF_GRASS},
        {Region::kRect, 18, 1, 31, 30, SURF_DIRT},
        {Region::kEllipse, 2, 20, 9, 29, SURF_SAND},
        {Region::kEllipse, 24, 2, 30, 9, SURF_SNOW},
    };
    // The river comes before the roads because the later path wins a shared cell. The river runs
    // along row 12 from column 3 to 8 and the dirt road goes down column 6, so they meet at (6,
    // 12), and the road is the bridge there. In the other order the river would cut the road.
    plan.paths = {
        {L"river", {{3, 12}, {8, 12}, {12, 14}}},
        {L"road_dirt", {{6, 5}, {6, 16}, {12, 16}}},
        {L"road_stone", {{24, 6}, {24, 22}}},
    };
    plan.decorPercent = 6;
    plan.decorSeed = 32;
    // The human is listed first and so has the first turn. Each player's castle and heroes below
    // have to use an id from this list.
    plan.players = {{PID_RED, PT_HUMAN, NATION_HIGHMEN}, {PID_BLUE, PT_COMPUTER, NATION_BARBARIANS}};
    std::vector<ObjectPlan>& o = plan.objects;
    o.push_back(Castle(CTLT_CITADEL, L"M0", PID_RED, 6, 4));
    o.push_back(NamedHero(L"knight_aldric", PID_RED, 8, 6));
    o.push_back(Hero(L"knight_bertrand", PID_RED, 4, 6));
    o.push_back(Castle(CTLT_STRONGHOLD, L"M0", PID_BLUE, 24, 26));
    o.push_back(Hero(L"barbarian_brakka", PID_BLUE, 26, 28));
    o.push_back(Hero(L"barbarian_drogh", PID_BLUE, 22, 28));
    o.push_back(Visitable(L"harbor", 13, 24));
    // Column 16 is the middle of the strait, with one column of water on either side before land
    // begins.
    o.push_back(Ship(L"ship1", 16, 10));
    o.push_back(Ship(L"ship2", 16, 20));
    AddVisitableKinds(o, 2, 8);
    AddOwnerables(o, 20, 10, PID_BLUE);
    AddItemsAndGuards(o, 19, 2, PID_RED);
    AddEvents(o, 3, 26);
    plan.timeEvents = Events();
    plan.victory = VC_DEFEAT_ALL_ENEMIES;
    // The generator is set to this value before the objects are built. A new value changes what
    // they draw at construction, so the map has to be written again or the check against the
    // committed file can fail. Decorations do not depend on it; they have decorSeed.
    plan.seed = 3232;
    return plan;
}

// 64 x 64: a valley cut by a river, one human against three computers.
MapPlan RiverBend() {
    MapPlan plan{};
    // The name is used both to write the map and to find the committed one, so renaming it here
    // without renaming the file in data/maps makes the check report it as missing.
    plan.file = "rb.hmx";
    plan.sizeClass = 1;
    plan.name = kRiverBendName;
    plan.description = kRiverBendDesc;
    plan.author = L"Vendaria";
    plan.version = L"1.0";
    plan.gameMode = GMODE_SPLAYER;
    plan.base = SURF_GRASS;
    // The lake in the last ellipse is centred on (31, 31), and the first rectangle is a strip of
    // sea along the north edge. These are the two waters where the ships below stand.
    plan.regions = {
        {Region::kRect, 0, 0, 64, 1, SURF_WATER},       {Region::kEllipse, 40, 2, 63, 22, SURF_DIRT},
        {Region::kEllipse, 2, 42, 22, 62, SURF_SWAMP},  {Region::kEllipse, 42, 42, 62, 62, SURF_DESERT},
        {Region::kEllipse, 26, 26, 36, 36, SURF_WATER},
    };
    // Rivers first, so the roads bridge them. The stone road along row 10 meets the first river
    // near column 23, and the dirt road along row 52 meets the second near column 39. The dirt
    // road forms three sides of a square and the stone road the fourth, so the four capitals are
    // linked in a ring with a corner two rows below each castle.
    plan.paths = {
        {
            L"river",
            {{20, 2}, {24, 14}, {28, 26}},
        },
        {L"river", {{36, 36}, {40, 48}, {36, 62}}},
        {L"road_stone", {{10, 10}, {30, 10}, {52, 10}}},
        {L"road_dirt", {{10, 10}, {10, 52}, {52, 52}, {52, 10}}},
    };
    plan.decorPercent = 8;
    plan.decorSeed = 64;
    // Turn order again, with the human first. The castle types below follow the nations: citadel,
    // stronghold, fortress and tower.
    plan.players = {{PID_RED, PT_HUMAN, NATION_HIGHMEN},
                    {PID_GREEN, PT_COMPUTER, NATION_BARBARIANS},
                    {PID_BLUE, PT_COMPUTER, NATION_ELVES},
                    {PID_CYAN, PT_COMPUTER, NATION_WIZARDS}};
    std::vector<ObjectPlan>& o = plan.objects;
    o.push_back(Castle(CTLT_CITADEL, L"L0", PID_RED, 10, 8));
    o.push_back(NamedHero(L"knight_cedric", PID_RED, 12, 11));
    o.push_back(Hero(L"knight_edmund", PID_RED, 8, 11));
    o.push_back(Castle(CTLT_STRONGHOLD, L"L0", PID_GREEN, 52, 8));
    o.push_back(Hero(L"barbarian_gruna", PID_GREEN, 54, 11));
    o.push_back(Hero(L"barbarian_morn", PID_GREEN, 50, 11));
    o.push_back(Castle(CTLT_FORTRESS, L"L0", PID_BLUE, 10, 50));
    o.push_back(Hero(L"sorceress_aeris", PID_BLUE, 12, 53));
    o.push_back(Hero(L"sorceress_nimue", PID_BLUE, 8, 53));
    o.push_back(Castle(CTLT_TOWER, L"L0", PID_CYAN, 52, 50));
    o.push_back(Hero(L"wizard_alaric", PID_CYAN, 54, 53));
    o.push_back(Hero(L"wizard_merrin", PID_CYAN, 50, 53));
    // None of the four players has this town's nation. It stands neutral between the two northern
    // capitals, behind 40 skeletons.
    o.push_back(GuardedCastle(CTLT_NECROPOLIS, L"M0", 32, 20, CREAT_SKELETON, 40));
    o.push_back(Visitable(L"harbor", 30, 40));
    // One ship on the inland lake and one on the northern strip, whose water is rows 0 and 1.
    o.push_back(Ship(L"ship1", 30, 31));
    o.push_back(Ship(L"ship2", 33, 1));
    AddVisitableKinds(o, 14, 16);
    AddOwnerables(o, 40, 26, PID_GREEN);
    AddItemsAndGuards(o, 14, 38, PID_CYAN);
    AddEvents(o, 40, 40);
    plan.timeEvents = Events();
    plan.victory = VC_DEFEAT_ALL_ENEMIES;
    plan.seed = 6464;
    return plan;
}

// 256 x 256: six nations on one continent around an inland sea, two humans at one
// screen against four computers, with every visitable prototype of the catalogue.
MapPlan GreatRealm() {
    MapPlan plan{};
    plan.file = "great_realm.hmx";
    plan.sizeClass = 3;
    plan.name = kGreatRealmName;
    plan.description = kGreatRealmDesc;
    plan.author = L"Vendaria";
    plan.version = L"1.0";
    // Two of the six players are human and share a screen, hence this mode instead of the
    // GMODE_SPLAYER of the smaller maps.
    plan.gameMode = GMODE_HOTSEAT;
    plan.base = SURF_GRASS;
    // The two circles of water are the inland sea, centred on (128, 128), and a small lake centred
    // on (70, 70). The ships below are placed by these centres and by the northern strip, so
    // moving a region means moving its ship.
    plan.regions = {
        {Region::kRect, 0, 0, 256, 3, SURF_WATER},          {Region::kRect, 0, 253, 256, 256, SURF_WATER},
        {Region::kEllipse, 90, 0, 170, 85, SURF_SNOW},      {Region::kEllipse, 170, 10, 250, 95, SURF_DIRT},
        {Region::kEllipse, 170, 160, 250, 245, SURF_LAVA},  {Region::kEllipse, 90, 170, 170, 250, SURF_DESERT},
        {Region::kEllipse, 5, 160, 85, 245, SURF_SWAMP},    {Region::kEllipse, 5, 95, 70, 150, SURF_NWASTELAND},
        {Region::kEllipse, 100, 100, 156, 156, SURF_WATER}, {Region::kEllipse, 60, 60, 80, 80, SURF_WATER},
        {Region::kEllipse, 200, 110, 220, 130, SURF_SAND},
    };
    // Rivers lead the list for the sake of the bridges. The first river has a corner at (122, 40),
    // right on the northern stone road, and the third crosses the eastern dirt road along row 120
    // near column 196.
    plan.paths = {
        {L"river", {{128, 4}, {122, 40}, {128, 100}}},
        {L"river", {{60, 150}, {80, 170}, {110, 150}}},
        {L"river", {{210, 96}, {190, 130}, {156, 128}}},
        {L"road_stone", {{40, 40}, {130, 40}, {210, 40}}},
        {L"road_stone", {{40, 200}, {130, 210}, {210, 200}}},
        {L"road_dirt", {{40, 40}, {40, 200}}},
        {L"road_dirt", {{210, 40}, {210, 200}}},
        {L"road_dirt", {{40, 120}, {95, 120}}},
        {L"road_dirt", {{160, 120}, {210, 120}}},
    };
    plan.decorPercent = 7;
    plan.decorSeed = 256;
    plan.players = {{PID_RED, PT_HUMAN, NATION_HIGHMEN},      {PID_GREEN, PT_COMPUTER, NATION_BARBARIANS},
                    {PID_BLUE, PT_HUMAN, NATION_WIZARDS},     {PID_CYAN, PT_COMPUTER, NATION_BEASTMEN},
                    {PID_MAGENTA, PT_COMPUTER, NATION_ELVES}, {PID_YELLOW, PT_COMPUTER, NATION_UNDEADS}};
    std::vector<ObjectPlan>& o = plan.objects;
    // The capital of one player: its castle cell, from which the positions of the heroes and the
    // second town are worked out, and its two heroes. The players here must be those of
    // plan.players, and the castle must suit the nation given there.
    struct Seat {
        PLAYER_ID player;
        CTL_TYPE castle;
        const wchar_t* heroes[2];
        int x, y;
    };
    const Seat seats[] = {
        {PID_RED, CTLT_CITADEL, {L"knight_godfrey", L"knight_isolde"}, 40, 36},
        {PID_GREEN, CTLT_STRONGHOLD, {L"barbarian_hakon", L"barbarian_korgath"}, 210, 36},
        {PID_BLUE, CTLT_TOWER, {L"wizard_elowen", L"wizard_fenwick"}, 128, 30},
        {PID_CYAN, CTLT_DUNGEON, {L"warlock_azrael", L"warlock_drusilla"}, 210, 196},
        {PID_MAGENTA, CTLT_FORTRESS, {L"sorceress_briallen", L"sorceress_liriel"}, 40, 196},
        {PID_YELLOW, CTLT_NECROPOLIS, {L"necromancer_corvus", L"necromancer_lucan"}, 128, 206},
    };
    // Red at (40, 36) gets a capital there, heroes at (42, 39) and (36, 39), and a second town at
    // (65, 56). West of column 128 the second town lies 25 columns to the east, otherwise 25 to
    // the west, so the outer seats grow towards the middle: green at column 210 has its town at
    // 185. A seat at exactly 128 counts as eastern and gets column 103.
    for (const Seat& seat : seats) {
        o.push_back(Castle(seat.castle, L"G0", seat.player, seat.x, seat.y));
        o.push_back(Hero(seat.heroes[0], seat.player, seat.x + 2, seat.y + 3));
        o.push_back(Hero(seat.heroes[1], seat.player, seat.x - 4, seat.y + 3));
        // A second, smaller town of the nation further from the capital.
        o.push_back(Castle(seat.castle, L"S1", seat.player, seat.x + (seat.x < 128 ? 25 : -25), seat.y + 20));
    }
    // A third hero for red, and the only hero on this map with a custom name. It stands on the
    // stone road along row 40.
    o.push_back(NamedHero(L"knight_roland", PID_RED, 48, 40));
    o.push_back(GuardedCastle(CTLT_KREMLIN, L"L1", 200, 120, CREAT_VITYAZ, 30));
    o.push_back(GuardedCastle(CTLT_CITADEL, L"M1", 40, 120, CREAT_PIKEMAN, 40));
    o.push_back(Visitable(L"harbor", 100, 165));
    o.push_back(Visitable(L"harbor", 160, 95));
    o.push_back(Ship(L"ship1", 128, 120));
    o.push_back(Ship(L"ship2", 128, 135));
    o.push_back(Ship(L"ship1", 70, 70));
    o.push_back(Ship(L"ship2", 10, 1));

    // Every visitable prototype of the catalogue, in rows across the open lands.
    static const wchar_t* const kAll[] = {L"witch_hut",
                                          L"windmill",
                                          L"water_mill",
                                          L"mystic_garden",
                                          L"war_academy",
                                          L"ruined_tower",
                                          L"dwarf_vault",
                                          L"dragon_lair",
                                          L"crypt",
                                          L"stables",
                                          L"sign",
                                          L"shrine_1",
                                          L"shrine_2",
                                          L"shrine_3",
                                          L"shrine_4",
                                          L"training_grounds",
                                          L"stone_tower",
                                          L"scholar_house",
                                          L"mage_stone",
                                          L"arena",
                                          L"obelisk",
                                          L"temple",
                                          L"rally_flag",
                                          L"idol",
                                          L"fountain",
                                          L"magic_well",
                                          L"tree_of_knowledge",
                                          L"keymaster_red",
                                          L"keymaster_green",
                                          L"keymaster_blue",
                                          L"keymaster_cyan",
                                          L"keymaster_purple",
                                          L"keymaster_yellow",
                                          L"gazebo",
                                          L"ruins",
                                          L"dwel_zombie",
                                          L"dwel_young_mage",
                                          L"dwel_witch",
                                          L"dwel_white_wolf",
                                          L"dwel_waterelemental",
                                          L"dwel_warg_rider",
                                          L"dwel_volchv",
                                          L"dwel_vityaz",
                                          L"dwel_vampire",
                                          L"dwel_unicorn",
                                          L"dwel_troll",
                                          L"dwel_thor",
                                          L"dwel_tatar_archer",
                                          L"dwel_sprite",
                                          L"dwel_skeleton",
                                          L"dwel_rogue",
                                          L"dwel_reddragon",
                                          L"dwel_plague",
                                          L"dwel_pikeman",
                                          L"dwel_pegasus",
                                          L"dwel_peasant",
                                          L"dwel_paladin",
                                          L"dwel_orc",
                                          L"dwel_ogre",
                                          L"dwel_nomad",
                                          L"dwel_monk",
                                          L"dwel_minotaur",
                                          L"dwel_mercenary",
                                          L"dwel_medusa",
                                          L"dwel_mage",
                                          L"dwel_living_armor",
                                          L"dwel_lich",
                                          L"dwel_hydra",
                                          L"dwel_hunter",
                                          L"dwel_griffin",
                                          L"dwel_gorynych",
                                          L"dwel_goblin",
                                          L"dwel_ghost",
                                          L"dwel_genie",
                                          L"dwel_gargoyle",
                                          L"dwel_fireelemental",
                                          L"dwel_firebird",
                                          L"dwel_elf",
                                          L"dwel_earthelemental",
                                          L"dwel_dwarf",
                                          L"dwel_druid",
                                          L"dwel_cyclop",
                                          L"dwel_centaur",
                                          L"dwel_cavalry",
                                          L"dwel_blacksmith",
                                          L"dwel_black_knight",
                                          L"dwel_archer",
                                          L"dwel_airelemental"};
    // Counts the prototypes over the whole list, because the row and column are both taken from
    // it.
    int i = 0;
    for (const wchar_t* proto : kAll) {
        // Two belts north and south of the inland sea, 22 a row, 9 cells apart.
        const int row = i / 22, column = i % 22;
        // Columns run from 22 to 232 in steps of 10.
        const int x = 22 + column * 10;
        // Rows 0 and 1 lie at 62 and 76, rows 2 and 3 at 160 and 174, which leaves the band of the
        // inland sea, rows 100 to 156, free between them. The 88 prototypes fill the four rows
        // exactly; one more would open a fifth row at 188.
        const int y = row < 2 ? 62 + row * 14 : 160 + (row - 2) * 14;
        o.push_back(Visitable(proto, x, y));
        ++i;
    }
    // Each teleport's OutIndex is the other's InIndex, so the pair works in both directions.
    // Channels 3 and 4 keep clear of 1 and 2, which AddVisitableKinds uses below.
    o.push_back(Visitable(L"teleport", 60, 100, {{L"InIndex", L"3"}, {L"OutIndex", L"4"}}));
    o.push_back(Visitable(L"teleport", 190, 150, {{L"InIndex", L"4"}, {L"OutIndex", L"3"}}));
    // Channel 4 now has two places, the second teleport and this marker, so the first teleport has
    // more than one possible exit.
    o.push_back(Marker(4, 230, 130));

    // These prototypes are in the list above too, but here some carry attributes, such as the
    // spell of the shrine and the skill of the witch hut, which the loop does not set.
    AddVisitableKinds(o, 20, 220);
    AddOwnerables(o, 150, 60, PID_BLUE);
    // This group belongs to nobody, while the other three give an ore mine and a sawmill to a
    // computer or human player.
    AddOwnerables(o, 60, 170, PID_NEUTRAL);
    AddOwnerables(o, 180, 170, PID_CYAN);
    AddOwnerables(o, 220, 60, PID_GREEN);
    // The three keys are blue, green and yellow, and the keymasters of these colours are among the
    // visitables placed by the loop above.
    AddItemsAndGuards(o, 60, 50, PID_BLUE);
    AddItemsAndGuards(o, 170, 110, PID_GREEN);
    AddItemsAndGuards(o, 100, 235, PID_YELLOW);
    AddEvents(o, 60, 130);
    AddEvents(o, 180, 140);
    // Gold and guards along the roads.
    for (int k = 0; k < 12; ++k) {
        // Twelve piles in row 44, four rows below the northern stone road, from column 50 to 204.
        o.push_back(Item(L"MINERAL", 50 + k * 14, 44, {{L"MineralType", L"GOLD"}, {L"MineralCount", L"500"}}));
        // The creature is picked by its number in CREATURE_TYPE, so the enum needs at least 34
        // values, and inserting or reordering creatures changes this map. The first guard is 10 of
        // creature 0 at (44, 60), the last 21 of creature 33 at (44, 181), all four columns east
        // of the western dirt road.
        o.push_back(Guard(static_cast<CREATURE_TYPE>(k * 3), 10 + k, GDISP_AGGRESSIVE, 44, 60 + k * 11));
    }
    plan.timeEvents = Events();
    plan.victory = VC_DEFEAT_ALL_ENEMIES;
    plan.seed = 256256;
    return plan;
}

}  // namespace

// The plans are built on the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing. Building them at start-up instead could read the name tables
// of other source files before those are constructed. The order in the list is the order in which
// the maps are generated.
const std::vector<MapPlan>& BundledMaps() {
    static const std::vector<MapPlan> maps = {TwinIsles(), RiverBend(), GreatRealm()};
    return maps;
}

}  // namespace mapgen
