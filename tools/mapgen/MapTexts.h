// The words of the bundled maps in the nine bundled languages (English, Russian,
// Czech, French, German, Italian, Polish, Slovak, Spanish): map names and
// descriptions, and the messages their objects and events show.
#pragma once

#include "MapPlan.h"

namespace mapgen::texts {

// ---- Map names and descriptions.
inline constexpr Text9 kRiverBendName = {L"River Bend",          L"Излучина реки",    L"Říční ohyb",
                                         L"La Boucle du fleuve", L"Die Flussbiegung", L"L'ansa del fiume",
                                         L"Zakole rzeki",        L"Riečny ohyb",      L"El Recodo del río"};
// The slot alone decides the language, since nothing in the initialiser labels a string. If the
// comma after the English line were dropped, the compiler would join the English and Russian
// literals into one, Czech would move from slot 2 to slot 1, and each later language would move up
// with it. The accented and Cyrillic letters also need the compiler to read this file in the
// encoding it is saved in. The text promises four lords, bridges and mines, so a change to the
// map's player count has to be made here in nine places. Swapping the numeral is not enough:
// Russian "четыре лорда" becomes "пять лордов" for five.
inline constexpr Text9 kRiverBendDesc = {
    L"Four lords share a green valley cut by a winding river. Hold the bridges and the mines.",
    L"Четыре лорда делят зелёную долину, рассечённую извилистой рекой. Удержите мосты и шахты.",
    L"Čtyři páni sdílejí zelené údolí protnuté klikatou řekou. Udržte mosty a doly.",
    L"Quatre seigneurs se partagent une vallée verte coupée par un fleuve sinueux. Tenez les ponts et les mines.",
    L"Vier Fürsten teilen sich ein grünes Tal, das ein gewundener Fluss durchschneidet. Haltet die Brücken und Minen.",
    L"Quattro signori si contendono una valle verde tagliata da un fiume tortuoso. Tenete i ponti e le miniere.",
    L"Czterech władców dzieli zieloną dolinę przeciętą krętą rzeką. Utrzymaj mosty i kopalnie.",
    L"Štyria páni zdieľajú zelené údolie pretnuté kľukatou riekou. Udržte mosty a bane.",
    L"Cuatro señores comparten un valle verde cortado por un río sinuoso. Defiende los puentes y las minas."};
// Laid out three to a row, so the slot is 3 * row + column, counting from 0: "Bliźniacze wyspy"
// opens row 2 and is slot 6, Polish. The name is translated by meaning, not copied, and should
// stay in step with the islands in the description below it.
inline constexpr Text9 kTwinIslesName = {L"Twin Isles",        L"Острова-близнецы",    L"Dvojčata ostrovů",
                                         L"Les Îles jumelles", L"Die Zwillingsinseln", L"Le Isole gemelle",
                                         L"Bliźniacze wyspy",  L"Ostrovné dvojičky",   L"Las Islas gemelas"};
// The wording fixes facts about the map: two players, an island for each, a strait between them,
// and ships as the way across. The player is addressed the same way as in the River Bend
// description: singular in Polish ("Buduj") and Spanish ("Construye"), plural or polite in the
// other inflected languages ("Stavte", "Construisez", "Baut"). A new sentence should keep each
// language's form.
inline constexpr Text9 kTwinIslesDesc = {
    L"Two rivals on two islands. Build ships, cross the strait and take the other shore.",
    L"Два соперника на двух островах. Стройте корабли, пересеките пролив и захватите другой берег.",
    L"Dva soupeři na dvou ostrovech. Stavte lodě, překročte úžinu a dobyjte druhý břeh.",
    L"Deux rivaux sur deux îles. Construisez des navires, traversez le détroit et prenez l'autre rive.",
    L"Zwei Rivalen auf zwei Inseln. Baut Schiffe, überquert die Meerenge und nehmt das andere Ufer.",
    L"Due rivali su due isole. Costruite navi, attraversate lo stretto e prendete l'altra sponda.",
    L"Dwóch rywali na dwóch wyspach. Buduj statki, przepłyń cieśninę i zdobądź drugi brzeg.",
    L"Dvaja súperi na dvoch ostrovoch. Stavajte lode, prekročte úžinu a dobyte druhý breh.",
    L"Dos rivales en dos islas. Construye barcos, cruza el estrecho y toma la otra orilla."};
// Same three-to-a-row order as the other map names; the column padding is for reading only and has
// no effect on the strings.
inline constexpr Text9 kGreatRealmName = {L"The Great Realm",   L"Великое королевство", L"Velká říše",
                                          L"Le Grand Royaume",  L"Das Große Reich",     L"Il Grande Regno",
                                          L"Wielkie Królestwo", L"Veľká ríša",          L"El Gran Reino"};
// States six players and the terrain kinds forest, desert, snow and fire, so it goes stale if the
// map loses one of them. The closing "only one" agrees in gender with the word chosen for nation:
// French "Une seule" follows "nations", German "eines" follows "Völker". Replacing that noun means
// checking the last sentence too.
inline constexpr Text9 kGreatRealmDesc = {
    L"Six nations on a vast continent of forests, deserts, snow and fire. Only one will rule it.",
    L"Шесть народов на огромном материке лесов, пустынь, снегов и огня. Править им будет лишь один.",
    L"Šest národů na obrovském kontinentu lesů, pouští, sněhu a ohně. Vládnout bude jen jeden.",
    L"Six nations sur un vaste continent de forêts, de déserts, de neige et de feu. Une seule le gouvernera.",
    L"Sechs Völker auf einem riesigen Kontinent aus Wäldern, Wüsten, Schnee und Feuer. Nur eines wird herrschen.",
    L"Sei nazioni su un vasto continente di foreste, deserti, neve e fuoco. Solo una lo governerà.",
    L"Sześć narodów na ogromnym kontynencie lasów, pustyń, śniegu i ognia. Rządzić będzie tylko jeden.",
    L"Šesť národov na obrovskom kontinente lesov, púští, snehu a ohňa. Vládnuť bude len jeden.",
    L"Seis naciones en un vasto continente de bosques, desiertos, nieve y fuego. Solo una lo gobernará."};

// ---- Messages of objects and events.
inline constexpr Text9 kChestNote = {L"A note on the lid: finders keepers.",
                                     L"Записка на крышке: кто нашёл, тот и хозяин.",
                                     L"Lístek na víku: kdo najde, ten má.",
                                     L"Un mot sur le couvercle : qui trouve garde.",
                                     L"Ein Zettel auf dem Deckel: Wer es findet, darf es behalten.",
                                     L"Un biglietto sul coperchio: chi trova tiene.",
                                     L"Kartka na wieku: znalezione nie kradzione.",
                                     L"Lístok na veku: kto nájde, ten má.",
                                     L"Una nota en la tapa: quien lo encuentra se lo queda."};
// Speaks of creatures in general, so the same warning fits whatever kind or number of guards
// stands on the road. Naming one kind here would tie the text to a single guard.
inline constexpr Text9 kGuardWarning = {L"The creatures bar the road and growl.",
                                        L"Существа преграждают дорогу и рычат.",
                                        L"Tvorové zatarasí cestu a vrčí.",
                                        L"Les créatures barrent la route en grognant.",
                                        L"Die Kreaturen versperren den Weg und knurren.",
                                        L"Le creature sbarrano la strada ringhiando.",
                                        L"Stwory zagradzają drogę i warczą.",
                                        L"Tvory zatarasia cestu a vrčia.",
                                        L"Las criaturas cortan el camino y gruñen."};
// The gift is left unnamed, so what the event gives can change without touching nine translations.
// The player is addressed in the plural or polite form in most languages, but as "te" in Spanish,
// matching the map descriptions.
inline constexpr Text9 kEventReward = {L"A hermit thanks you for your visit with a gift.",
                                       L"Отшельник благодарит вас за визит подарком.",
                                       L"Poustevník vám za návštěvu děkuje darem.",
                                       L"Un ermite vous remercie de votre visite par un présent.",
                                       L"Ein Einsiedler dankt euch mit einem Geschenk für den Besuch.",
                                       L"Un eremita vi ringrazia della visita con un dono.",
                                       L"Pustelnik dziękuje za odwiedziny podarunkiem.",
                                       L"Pustovník vám za návštevu ďakuje darom.",
                                       L"Un ermitaño te agradece la visita con un regalo."};
// Unlike the guard warning, this names its attackers, so it reads right only before a fight with
// bandits. The space before the French "!" and the opening "¡" in Spanish are correct punctuation
// in those languages and should survive any tidying.
inline constexpr Text9 kEventAttack = {L"Bandits leap out of the bushes!",
                                       L"Из кустов выскакивают разбойники!",
                                       L"Z křoví vyskočí lupiči!",
                                       L"Des brigands surgissent des buissons !",
                                       L"Banditen springen aus dem Gebüsch!",
                                       L"Dei briganti balzano fuori dai cespugli!",
                                       L"Z krzaków wyskakują bandyci!",
                                       L"Z kríkov vyskočia zbojníci!",
                                       L"¡Unos bandidos saltan de los arbustos!"};
// Belongs with kEventReward: both speak of the same hermit, with the same noun in each language
// ("Poustevník", "Einsiedler", "Pustelnik"), so rename him in both or in neither. The text gives
// experience as the reason for the refusal, without a level, so it suits any threshold but not a
// condition of another sort, such as a missing item.
inline constexpr Text9 kEventFail = {L"The hermit only speaks to seasoned heroes.",
                                     L"Отшельник говорит лишь с опытными героями.",
                                     L"Poustevník mluví jen se zkušenými hrdiny.",
                                     L"L'ermite ne parle qu'aux héros aguerris.",
                                     L"Der Einsiedler spricht nur mit erfahrenen Helden.",
                                     L"L'eremita parla solo con eroi esperti.",
                                     L"Pustelnik rozmawia tylko z doświadczonymi bohaterami.",
                                     L"Pustovník hovorí len so skúsenými hrdinami.",
                                     L"El ermitaño solo habla con héroes curtidos."};
// Tells of a mood only and promises no particular effect, so it holds whatever the place grants
// the visitor.
inline constexpr Text9 kShrineWelcome = {L"Old stones hum with forgotten power.",
                                         L"Древние камни гудят забытой силой.",
                                         L"Staré kameny bzučí zapomenutou mocí.",
                                         L"De vieilles pierres vibrent d'un pouvoir oublié.",
                                         L"Alte Steine summen vor vergessener Macht.",
                                         L"Antiche pietre vibrano di un potere dimenticato.",
                                         L"Stare kamienie brzęczą zapomnianą mocą.",
                                         L"Staré kamene bzučia zabudnutou mocou.",
                                         L"Las viejas piedras zumban con un poder olvidado."};
// Two to a row here, so the slot is 2 * row + column: the French string is row 1, column 1, slot
// 3. The mine's product is not named, which lets one text serve mines of different kinds, but "a
// new master" suits only a change of owner.
inline constexpr Text9 kMineWelcome = {
    L"Miners look up from their work: a new master?", L"Рудокопы отрываются от работы: новый хозяин?",
    L"Horníci vzhlédnou od práce: nový pán?",         L"Les mineurs lèvent les yeux : un nouveau maître ?",
    L"Die Bergleute blicken auf: ein neuer Herr?",    L"I minatori alzano lo sguardo: un nuovo padrone?",
    L"Górnicy odrywają się od pracy: nowy pan?",      L"Baníci zdvihnú zrak od práce: nový pán?",
    L"Los mineros levantan la vista: ¿un nuevo amo?"};
// Five strings on the first row and four on the second, so the second row starts at slot 5,
// Italian. Slots 2 and 7 hold the same words because Czech and Slovak spell this name alike; both
// must stay, or Spanish would slide into the Slovak slot.
inline constexpr Text9 kCastleName = {L"Highwatch", L"Высокий дозор", L"Vysoká stráž", L"Hautegarde", L"Hochwacht",
                                      L"Guardalta", L"Wysoka Straż",  L"Vysoká stráž", L"Altavigía"};
// Both the title and the given name are localised. The Czech "Ambrož" and Slovak "Ambróz" differ
// only in their accents and are separate forms, not one name misspelt.
inline constexpr Text9 kHeroName = {L"Sir Ambrose",  L"Сэр Амброуз", L"Sir Ambrož", L"Sire Ambroise", L"Herr Ambrosius",
                                    L"Ser Ambrogio", L"Sir Ambroży", L"Sir Ambróz", L"Sir Ambrosio"};
// Neither the resource nor its amount is stated, so the payment can be rebalanced without new
// translations. German writes a capital after the colon because a full sentence follows, whereas
// the fragment in kMineWelcome stays in lower case.
inline constexpr Text9 kHarvest = {L"The harvest was good: the granaries pay their share.",
                                   L"Урожай удался: амбары платят свою долю.",
                                   L"Úroda byla dobrá: sýpky odvádějí svůj podíl.",
                                   L"La récolte a été bonne : les greniers paient leur part.",
                                   L"Die Ernte war gut: Die Speicher zahlen ihren Anteil.",
                                   L"Il raccolto è stato buono: i granai pagano la loro parte.",
                                   L"Zbiory były dobre: spichlerze oddają swoją część.",
                                   L"Úroda bola dobrá: sýpky odvádzajú svoj podiel.",
                                   L"La cosecha fue buena: los graneros pagan su parte."};
// Two to a row, as in kMineWelcome, with Spanish alone on the last row as slot 8. "Rare goods"
// names no resource, so the text leaves room to change what is delivered, though a common resource
// would contradict it.
inline constexpr Text9 kMerchants = {
    L"Merchants from overseas bring rare goods.",  L"Заморские купцы привозят редкие товары.",
    L"Zámořští kupci přivážejí vzácné zboží.",     L"Des marchands d'outre-mer apportent des biens rares.",
    L"Händler aus Übersee bringen seltene Waren.", L"Mercanti d'oltremare portano merci rare.",
    L"Kupcy zza morza przywożą rzadkie towary.",   L"Zámorskí kupci privážajú vzácny tovar.",
    L"Mercaderes de ultramar traen bienes raros."};

}  // namespace mapgen::texts
