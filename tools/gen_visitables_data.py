#!/usr/bin/env python3
"""Generate the bundled data of the visitable constructions: data/xml/visitables.xml.

Usage:
    tools/gen_visitables_data.py               regenerate the file
    tools/gen_visitables_data.py --check       verify that the committed file is current
    tools/gen_visitables_data.py --text-keys   print the message keys the file uses with their
                                               texts, in the block format of tools/lang_keys.txt

The prototypes are those whose pictures tools/gen_catalogue_data.py designs (VISITABLES):
one item per row there, in that order, with the string id of the row, the avatar
"vis_<id>" and the avatar's name key "OBJ_<ID>" as the item's name. The kind values,
messages, enter sounds and treasures are set here.

Names the file uses:
    messages      "OBJ_<ID>_MSG" and "OBJ_<ID>_VMSG"; the dwellings share
                  "OBJ_DWELLING_MSG"/"_VMSG" and the keymasters "OBJ_KEYMASTER_MSG"/"_VMSG"
    enter sounds  "visit_<what>" ("visit_stables", "visit_shrine")

A shrine's visit shows its message followed by the spell's name in quotes; texts can
end in no blank, so the message ends with the last word before the name.

Standard library only and fully deterministic: the same script always writes
byte-identical output. Before anything is written the design is checked (every row of
the catalogue has its values, treasures pay more for stronger guards and hand out only
what a treasury can give, every shrine level has spells to teach), every avatar against
the avatars file, every creature, mineral, colour and surface against the program's
tables, every text key against tools/lang_keys.txt, and the document is parsed back and
walked the way the game's reader walks it.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import datagen  # noqa: E402
import gen_catalogue_data as catalogue  # noqa: E402
import gen_core_data as core  # noqa: E402
import gen_world_data as world  # noqa: E402
from datagen import Node, Walk, check_paths, name_of, need, need_int, plain_word, pnt  # noqa: E402
from gen_world_data import LANGS, texts  # noqa: E402
from vocab import CREAT_ID, MINERAL_ID, PLAYER_WORD_COLORS, PRSKILL_ID, SURF_TYPE_ID, colors  # noqa: E402

SCRIPT = "tools/gen_visitables_data.py"

# The kinds of the catalogue rows, as the file's "Type" names them (the stable's keeps its S).
KINDS = ["BASIC", "STABLES", "GAZEBO", "MANASOURCE", "MLMODIFIER", "PSMODIFIER", "OBELISK", "SIGN", "DWELLING",
         "WITCHHUT", "SHRINE", "TREASURY", "KEYMASTER", "KNWLTREE", "WINDMILL", "WEEKLYMIN", "NEWTELEPORT", "HARBOR",
         "WARACADEMY"]

# ---------------------------------------------------------------------------
# Kind values. A hero of speed 5 moves 70 points a day, six a grass cell; mana is ten per
# knowledge point; primary skills are bought with levels, so a permanent one is dear.
# ---------------------------------------------------------------------------

# Move points at once, and as many percent more daily moves until the new week.
STABLE_ACTPTS = {"stables": 20}
# The mana a visit leaves, in maximum mana.
MANA_FACTOR = {"magic_well": 1}
# (morale, luck) until the next battle.
FORTUNE = {"fountain": (0, 1), "idol": (-1, 2), "temple": (2, 0), "rally_flag": (1, 1)}
# Permanent primary skills.
TRAINING = {
    "training_grounds": {"ATTACK": 1},
    "stone_tower": {"DEFENCE": 1},
    "mage_stone": {"POWER": 1},
    "scholar_house": {"KNOWLEDGE": 1},
    "arena": {"ATTACK": 1, "DEFENCE": 1},
}
# The spell level taught, counted from 0: the four shrines teach the first four levels; the
# fifth is left to the mage guilds.
SHRINE_LEVEL = {"shrine_1": 0, "shrine_2": 1, "shrine_3": 2, "shrine_4": 3}
# What a weekly source gives at each week's first visit. A gold mine brings 1000 a day.
WEEKLY = {"water_mill": [("GOLD", 1000)], "mystic_garden": [("GOLD", 500), ("GEMS", 2)]}
# Where a treasury's guards are fought.
BATTLE_SURFACE = {"crypt": "WASTELAND", "dwarf_vault": "DIRT", "ruined_tower": "GRASS", "dragon_lair": "LAVA"}


def G(creature, count):
    return ("guard", creature, count)


def gold(amount):
    return ("MINERAL", "GOLD", amount)


def mineral(kind, amount):
    return ("MINERAL", kind, amount)


def artifact(level):
    """A random artifact of the level, drawn once per treasury when a game starts."""
    return ("ARTIFACT", "Random%d" % level, 0)


# Treasuries: variants (chance in percent, guard stacks, rewards), weakest first. Chances add
# up to 100, so every treasury takes one. A treasury hands its rewards out after the visit's
# last step, where a reward's second stage (experience, creatures, teleports) never runs: it
# gives minerals and artifacts only.
TREASURES = {
    "ruined_tower": [
        (40, [G("ROGUE", 12)], [gold(1500)]),
        (30, [G("ROGUE", 18)], [gold(1000), artifact(1)]),
        (30, [G("NOMAD", 8), G("TATAR_ARCHER", 6)], [gold(2000), artifact(1)]),
    ],
    "crypt": [
        (30, [G("SKELETON", 30), G("ZOMBIE", 20)], [gold(2000)]),
        (30, [G("SKELETON", 40), G("ZOMBIE", 20), G("GHOST", 10)], [gold(2500), artifact(1)]),
        (25, [G("SKELETON", 50), G("ZOMBIE", 30), G("GHOST", 15)], [gold(3000), artifact(2)]),
        (15, [G("SKELETON", 60), G("ZOMBIE", 30), G("GHOST", 20), G("LICH", 5)], [gold(5000), artifact(2)]),
    ],
    "dwarf_vault": [
        (30, [G("DWARF", 40)], [gold(2000), mineral("GEMS", 3), mineral("CRYSTAL", 3)]),
        (30, [G("DWARF", 60)], [gold(3000), mineral("GEMS", 5), mineral("CRYSTAL", 5)]),
        (25, [G("DWARF", 60), G("EARTHELEMENTAL", 10)],
         [gold(4000), mineral("GEMS", 5), mineral("CRYSTAL", 5), artifact(2)]),
        (15, [G("DWARF", 80), G("EARTHELEMENTAL", 20)],
         [gold(6000), mineral("GEMS", 8), mineral("CRYSTAL", 8), artifact(3)]),
    ],
    "dragon_lair": [
        (30, [G("REDDRAGON", 3)], [gold(8000), artifact(3)]),
        (30, [G("REDDRAGON", 4)], [gold(12000), artifact(3)]),
        (25, [G("REDDRAGON", 4), G("GORYNYCH", 2)], [gold(15000), artifact(4)]),
        (15, [G("REDDRAGON", 5), G("GORYNYCH", 4)], [gold(20000), artifact(4), artifact(3)]),
    ],
}
# What a treasury may give: the reward types whose effect is whole at hand-out.
TREASURE_REWARDS = ("MINERAL", "ARTIFACT")

# Enter sounds: one per kind, and a second where the place has a voice of its own.
KIND_SOUNDS = {
    "BASIC": "visit_ruins", "STABLES": "visit_stables", "GAZEBO": "visit_gazebo", "MANASOURCE": "visit_well",
    "MLMODIFIER": "visit_fortune", "PSMODIFIER": "visit_training", "OBELISK": "visit_obelisk", "SIGN": "visit_sign",
    "DWELLING": "visit_dwelling", "WITCHHUT": "visit_witch", "SHRINE": "visit_shrine", "TREASURY": "visit_treasury",
    "KEYMASTER": "visit_keymaster", "KNWLTREE": "visit_tree", "WINDMILL": "visit_mill", "WEEKLYMIN": "visit_mill",
    "NEWTELEPORT": "visit_teleport", "HARBOR": "visit_harbor", "WARACADEMY": "visit_academy",
}
EXTRA_SOUNDS = {"fountain": "visit_splash", "water_mill": "visit_splash", "temple": "visit_bell",
                "crypt": "visit_creak", "dragon_lair": "visit_roar"}

# Keymasters: the tent of colour word colors[i] holds the key PLAYER_WORD_COLORS[i].
KEY_COLOUR = {"keymaster_" + word: PLAYER_WORD_COLORS[i] for i, word in enumerate(colors)}


def dwelling_creature(ident):
    return {"dwel_" + c.lower(): c for c in catalogue.MAP_DWELLING_CREATURES}[ident]


# ---------------------------------------------------------------------------
# Messages: (message, visited message) by prototype, or by kind where the kind shares them.
# ---------------------------------------------------------------------------

SHRINE_VISITED = texts(
    "Your hero has learnt the spell of this shrine already.",
    "Ваш герой уже выучил заклинание этого святилища.",
    "Váš hrdina se už kouzlo této svatyně naučil.",
    "Votre héros a déjà appris le sort de ce sanctuaire.",
    "Euer Held hat den Zauber dieses Schreins schon gelernt.",
    "Il vostro eroe ha già imparato l'incantesimo di questo santuario.",
    "Twój bohater nauczył się już zaklęcia tej kapliczki.",
    "Váš hrdina sa už kúzlo tejto svätyne naučil.",
    "Vuestro héroe ya ha aprendido el hechizo de este santuario.")

MESSAGES = {
    "stables": (texts(
        "The grooms shoe your horses with fresh iron: your hero travels farther until the end of the week.",
        "Конюхи подковывают ваших лошадей: до конца недели ваш герой проходит дальше.",
        "Podkoní okovají vaše koně: do konce týdne dojde váš hrdina dál.",
        "Les palefreniers ferrent vos chevaux : votre héros va plus loin jusqu'à la fin de la semaine.",
        "Die Stallknechte beschlagen Eure Pferde neu: Bis zum Ende der Woche reist Euer Held weiter.",
        "Gli stallieri ferrano i vostri cavalli: fino alla fine della settimana il vostro eroe va più lontano.",
        "Stajenni podkuwają twoje konie: do końca tygodnia twój bohater zajdzie dalej.",
        "Podkoní podkujú vaše kone: do konca týždňa dôjde váš hrdina ďalej.",
        "Los mozos hierran vuestros caballos: hasta el final de la semana vuestro héroe llega más lejos."), texts(
        "Your horses are freshly shod already. Come back next week.",
        "Ваши лошади уже подкованы. Приходите на следующей неделе.",
        "Vaši koně už jsou okovaní. Vraťte se příští týden.",
        "Vos chevaux sont déjà ferrés. Revenez la semaine prochaine.",
        "Eure Pferde sind schon frisch beschlagen. Kommt nächste Woche wieder.",
        "I vostri cavalli sono già ferrati. Tornate la settimana prossima.",
        "Twoje konie są już podkute. Wróć w przyszłym tygodniu.",
        "Vaše kone sú už podkuté. Vráťte sa budúci týždeň.",
        "Vuestros caballos ya están herrados. Volved la semana que viene.")),
    "gazebo": (texts(
        "An old scholar in the gazebo shares what he has learnt of the world.",
        "Старый учёный в беседке делится с вами тем, что знает о мире.",
        "Starý učenec v altánu se s vámi dělí o to, co ví o světě.",
        "Un vieux savant dans le kiosque partage ce qu'il sait du monde.",
        "Ein alter Gelehrter im Pavillon teilt mit Euch, was er von der Welt weiß.",
        "Un vecchio studioso nel gazebo condivide ciò che sa del mondo.",
        "Stary uczony w altanie dzieli się z tobą tym, co wie o świecie.",
        "Starý učenec v altánku sa s vami delí o to, čo vie o svete.",
        "Un viejo sabio en el cenador comparte lo que sabe del mundo."), texts(
        "The old scholar has nothing more to teach you.",
        "Старому учёному больше нечему вас научить.",
        "Starý učenec vás už nemá co naučit.",
        "Le vieux savant n'a plus rien à vous apprendre.",
        "Der alte Gelehrte kann Euch nichts mehr lehren.",
        "Il vecchio studioso non ha più nulla da insegnarvi.",
        "Stary uczony nie ma cię już czego nauczyć.",
        "Starý učenec vás už nemá čo naučiť.",
        "El viejo sabio no tiene nada más que enseñaros.")),
    "magic_well": (texts(
        "You drink from the well and your magic power returns in full.",
        "Вы пьёте из колодца, и ваша магическая сила восстанавливается полностью.",
        "Napijete se ze studny a vaše magická síla se plně obnoví.",
        "Vous buvez au puits et votre pouvoir magique revient entièrement.",
        "Ihr trinkt aus dem Brunnen, und Eure Zauberkraft kehrt ganz zurück.",
        "Bevete dal pozzo e il vostro potere magico ritorna del tutto.",
        "Pijesz ze studni i twoja moc magiczna w pełni powraca.",
        "Napijete sa zo studne a vaša magická sila sa úplne obnoví.",
        "Bebéis del pozo y vuestro poder mágico vuelve por completo."), texts(
        "The well has given you its power this week already.",
        "Колодец уже дал вам свою силу на этой неделе.",
        "Studna vám svou sílu tento týden už dala.",
        "Le puits vous a déjà donné son pouvoir cette semaine.",
        "Der Brunnen hat Euch diese Woche schon seine Kraft gegeben.",
        "Il pozzo vi ha già dato il suo potere questa settimana.",
        "Studnia dała ci już swoją moc w tym tygodniu.",
        "Studňa vám svoju silu tento týždeň už dala.",
        "El pozo ya os ha dado su poder esta semana.")),
    "fountain": (texts(
        "You toss a coin into the fountain: luck will be with you in your next battle.",
        "Вы бросаете монету в фонтан: удача будет с вами в следующей битве.",
        "Hodíte do fontány minci: v příští bitvě vám bude přát štěstí.",
        "Vous jetez une pièce dans la fontaine : la chance sera avec vous lors de votre prochaine bataille.",
        "Ihr werft eine Münze in den Brunnen: In Eurer nächsten Schlacht ist Euch das Glück hold.",
        "Gettate una moneta nella fontana: la fortuna sarà con voi nella prossima battaglia.",
        "Wrzucasz monetę do fontanny: w następnej bitwie sprzyjać ci będzie szczęście.",
        "Hodíte do fontány mincu: v ďalšej bitke vám bude priať šťastie.",
        "Echáis una moneda a la fuente: la suerte estará con vosotros en la próxima batalla."), texts(
        "You have tried your luck here since your last battle.",
        "Вы уже испытали здесь удачу после последней битвы.",
        "Od poslední bitvy jste tu už štěstí zkoušeli.",
        "Vous avez déjà tenté votre chance ici depuis votre dernière bataille.",
        "Seit Eurer letzten Schlacht habt Ihr hier schon Euer Glück versucht.",
        "Avete già tentato la fortuna qui dall'ultima battaglia.",
        "Od ostatniej bitwy już próbowałeś tu szczęścia.",
        "Od poslednej bitky ste tu už šťastie skúšali.",
        "Ya habéis probado suerte aquí desde vuestra última batalla.")),
    "idol": (texts(
        "The idol promises great fortune, but its cold stare unsettles your troops.",
        "Идол сулит большую удачу, но его холодный взгляд тревожит ваши войска.",
        "Modla slibuje velké štěstí, ale její chladný pohled znepokojuje vaše vojsko.",
        "L'idole promet une grande fortune, mais son regard froid inquiète vos troupes.",
        "Das Götzenbild verheißt großes Glück, doch sein kalter Blick beunruhigt Eure Truppen.",
        "L'idolo promette grande fortuna, ma il suo sguardo freddo turba le vostre truppe.",
        "Bożek obiecuje wielkie szczęście, lecz jego zimne spojrzenie niepokoi twoje wojska.",
        "Modla sľubuje veľké šťastie, ale jej chladný pohľad znepokojuje vaše vojsko.",
        "El ídolo promete gran fortuna, pero su fría mirada inquieta a vuestras tropas."), texts(
        "The idol's stare still rests on your troops.",
        "Взгляд идола всё ещё лежит на ваших войсках.",
        "Pohled modly stále spočívá na vašem vojsku.",
        "Le regard de l'idole pèse encore sur vos troupes.",
        "Der Blick des Götzenbilds ruht noch auf Euren Truppen.",
        "Lo sguardo dell'idolo grava ancora sulle vostre truppe.",
        "Spojrzenie bożka wciąż spoczywa na twoich wojskach.",
        "Pohľad modly stále spočíva na vašom vojsku.",
        "La mirada del ídolo aún pesa sobre vuestras tropas.")),
    "temple": (texts(
        "A prayer at the temple lifts the spirits of your troops.",
        "Молитва в храме поднимает боевой дух ваших войск.",
        "Modlitba v chrámu pozvedne ducha vašeho vojska.",
        "Une prière au temple relève le moral de vos troupes.",
        "Ein Gebet im Tempel hebt die Stimmung Eurer Truppen.",
        "Una preghiera al tempio solleva il morale delle vostre truppe.",
        "Modlitwa w świątyni podnosi morale twoich wojsk.",
        "Modlitba v chráme pozdvihne ducha vášho vojska.",
        "Una oración en el templo levanta la moral de vuestras tropas."), texts(
        "Your troops have prayed here since their last battle.",
        "Ваши войска уже молились здесь после последней битвы.",
        "Vaše vojsko se tu od poslední bitvy už modlilo.",
        "Vos troupes ont déjà prié ici depuis leur dernière bataille.",
        "Eure Truppen haben seit ihrer letzten Schlacht hier schon gebetet.",
        "Le vostre truppe hanno già pregato qui dall'ultima battaglia.",
        "Twoje wojska modliły się tu już od ostatniej bitwy.",
        "Vaše vojsko sa tu od poslednej bitky už modlilo.",
        "Vuestras tropas ya han rezado aquí desde su última batalla.")),
    "rally_flag": (texts(
        "Your troops gather under the old banner and march on with new heart.",
        "Ваши войска собираются под старым знаменем и идут дальше с новыми силами.",
        "Vaše vojsko se shromáždí pod starým praporem a táhne dál s novou odvahou.",
        "Vos troupes se rassemblent sous la vieille bannière et repartent avec un cœur neuf.",
        "Eure Truppen sammeln sich unter dem alten Banner und ziehen mit neuem Mut weiter.",
        "Le vostre truppe si radunano sotto il vecchio stendardo e ripartono con nuovo coraggio.",
        "Twoje wojska gromadzą się pod starym sztandarem i ruszają dalej z nową otuchą.",
        "Vaše vojsko sa zhromaždí pod starou zástavou a tiahne ďalej s novou odvahou.",
        "Vuestras tropas se reúnen bajo el viejo estandarte y siguen con nuevo ánimo."), texts(
        "Your troops have rallied under this banner since their last battle.",
        "Ваши войска уже собирались под этим знаменем после последней битвы.",
        "Vaše vojsko se pod tímto praporem od poslední bitvy už shromáždilo.",
        "Vos troupes se sont déjà rassemblées sous cette bannière depuis leur dernière bataille.",
        "Eure Truppen haben sich seit ihrer letzten Schlacht schon unter diesem Banner gesammelt.",
        "Le vostre truppe si sono già radunate sotto questo stendardo dall'ultima battaglia.",
        "Twoje wojska zebrały się już pod tym sztandarem od ostatniej bitwy.",
        "Vaše vojsko sa pod touto zástavou od poslednej bitky už zhromaždilo.",
        "Vuestras tropas ya se han reunido bajo este estandarte desde su última batalla.")),
    "training_grounds": (texts(
        "A day of drill on the training grounds sharpens your hero's attack.",
        "День учений на плацу оттачивает атаку вашего героя.",
        "Den výcviku na cvičišti zostří útok vašeho hrdiny.",
        "Une journée d'exercice au terrain d'entraînement aiguise l'attaque de votre héros.",
        "Ein Tag Drill auf dem Übungsplatz schärft den Angriff Eures Helden.",
        "Un giorno di esercitazioni al campo d'addestramento affina l'attacco del vostro eroe.",
        "Dzień musztry na placu ćwiczeń wyostrza atak twojego bohatera.",
        "Deň výcviku na cvičisku zostrí útok vášho hrdinu.",
        "Un día de instrucción en el campo de entrenamiento afina el ataque de vuestro héroe."), texts(
        "Your hero has trained here already.",
        "Ваш герой уже тренировался здесь.",
        "Váš hrdina tu už cvičil.",
        "Votre héros s'est déjà entraîné ici.",
        "Euer Held hat hier schon geübt.",
        "Il vostro eroe si è già addestrato qui.",
        "Twój bohater już tu ćwiczył.",
        "Váš hrdina tu už cvičil.",
        "Vuestro héroe ya se ha entrenado aquí.")),
    "stone_tower": (texts(
        "On the walls of the old tower your hero learns how to hold a line.",
        "На стенах старой башни ваш герой учится держать строй.",
        "Na hradbách staré věže se váš hrdina učí udržet linii.",
        "Sur les murs de la vieille tour, votre héros apprend à tenir une ligne.",
        "Auf den Mauern des alten Turms lernt Euer Held, eine Stellung zu halten.",
        "Sulle mura della vecchia torre il vostro eroe impara a tenere la linea.",
        "Na murach starej wieży twój bohater uczy się utrzymać szyk.",
        "Na hradbách starej veže sa váš hrdina učí udržať líniu.",
        "En los muros de la vieja torre vuestro héroe aprende a mantener la línea."), texts(
        "Your hero has studied the tower's defences already.",
        "Ваш герой уже изучил оборону башни.",
        "Váš hrdina už obranu věže prostudoval.",
        "Votre héros a déjà étudié les défenses de la tour.",
        "Euer Held hat die Wehranlagen des Turms schon studiert.",
        "Il vostro eroe ha già studiato le difese della torre.",
        "Twój bohater już zbadał obronę wieży.",
        "Váš hrdina už obranu veže preštudoval.",
        "Vuestro héroe ya ha estudiado las defensas de la torre.")),
    "mage_stone": (texts(
        "The runes of the stone fill your hero with magic power.",
        "Руны камня наполняют вашего героя магической силой.",
        "Runy kamene naplní vašeho hrdinu magickou mocí.",
        "Les runes de la pierre emplissent votre héros de puissance magique.",
        "Die Runen des Steins erfüllen Euren Helden mit magischer Macht.",
        "Le rune della pietra riempiono il vostro eroe di potere magico.",
        "Runy kamienia napełniają twojego bohatera mocą magiczną.",
        "Runy kameňa naplnia vášho hrdinu magickou mocou.",
        "Las runas de la piedra llenan a vuestro héroe de poder mágico."), texts(
        "The runes of the stone have nothing more for your hero.",
        "Рунам камня больше нечего дать вашему герою.",
        "Runy kamene už vašemu hrdinovi nemají co dát.",
        "Les runes de la pierre n'ont plus rien pour votre héros.",
        "Die Runen des Steins haben Eurem Helden nichts mehr zu geben.",
        "Le rune della pietra non hanno più nulla per il vostro eroe.",
        "Runy kamienia nie mają już nic dla twojego bohatera.",
        "Runy kameňa už vášmu hrdinovi nemajú čo dať.",
        "Las runas de la piedra ya no tienen nada para vuestro héroe.")),
    "scholar_house": (texts(
        "The scholar lends your hero his books of lore.",
        "Учёный даёт вашему герою свои книги.",
        "Učenec vašemu hrdinovi půjčí své knihy.",
        "Le savant prête ses livres de savoir à votre héros.",
        "Der Gelehrte leiht Eurem Helden seine Bücher.",
        "Lo studioso presta al vostro eroe i suoi libri di sapere.",
        "Uczony pożycza twojemu bohaterowi swoje księgi.",
        "Učenec vášmu hrdinovi požičia svoje knihy.",
        "El erudito presta a vuestro héroe sus libros de saber."), texts(
        "Your hero has read the scholar's books already.",
        "Ваш герой уже прочёл книги учёного.",
        "Váš hrdina už učencovy knihy přečetl.",
        "Votre héros a déjà lu les livres du savant.",
        "Euer Held hat die Bücher des Gelehrten schon gelesen.",
        "Il vostro eroe ha già letto i libri dello studioso.",
        "Twój bohater przeczytał już księgi uczonego.",
        "Váš hrdina už učencove knihy prečítal.",
        "Vuestro héroe ya ha leído los libros del erudito.")),
    "arena": (texts(
        "Bouts in the arena teach your hero to strike and to guard better.",
        "Поединки на арене учат вашего героя лучше бить и защищаться.",
        "Souboje v aréně naučí vašeho hrdinu lépe útočit i bránit se.",
        "Les combats de l'arène apprennent à votre héros à mieux frapper et à mieux parer.",
        "Kämpfe in der Arena lehren Euren Helden, besser zu schlagen und zu parieren.",
        "Gli scontri nell'arena insegnano al vostro eroe a colpire e a difendersi meglio.",
        "Walki na arenie uczą twojego bohatera lepiej atakować i się bronić.",
        "Súboje v aréne naučia vášho hrdinu lepšie útočiť aj brániť sa.",
        "Los combates de la arena enseñan a vuestro héroe a golpear y a defenderse mejor."), texts(
        "Your hero has fought in this arena already.",
        "Ваш герой уже сражался на этой арене.",
        "Váš hrdina už v této aréně bojoval.",
        "Votre héros a déjà combattu dans cette arène.",
        "Euer Held hat in dieser Arena schon gekämpft.",
        "Il vostro eroe ha già combattuto in questa arena.",
        "Twój bohater walczył już na tej arenie.",
        "Váš hrdina už v tejto aréne bojoval.",
        "Vuestro héroe ya ha luchado en esta arena.")),
    "obelisk": (texts(
        "Strange marks cover the obelisk: a piece of the map to a great treasure.",
        "Обелиск покрыт странными знаками: это часть карты к великому сокровищу.",
        "Obelisk pokrývají podivná znamení: kus mapy k velkému pokladu.",
        "D'étranges signes couvrent l'obélisque : un morceau de la carte d'un grand trésor.",
        "Seltsame Zeichen bedecken den Obelisken: ein Stück der Karte zu einem großen Schatz.",
        "Strani segni coprono l'obelisco: un pezzo della mappa di un grande tesoro.",
        "Obelisk pokrywają dziwne znaki: to fragment mapy wielkiego skarbu.",
        "Obelisk pokrývajú zvláštne znamenia: kus mapy k veľkému pokladu.",
        "Extrañas marcas cubren el obelisco: un trozo del mapa de un gran tesoro."), texts(
        "You have copied the marks of this obelisk already.",
        "Вы уже перерисовали знаки этого обелиска.",
        "Znamení tohoto obelisku už jste si opsali.",
        "Vous avez déjà recopié les signes de cet obélisque.",
        "Die Zeichen dieses Obelisken habt Ihr schon abgeschrieben.",
        "Avete già copiato i segni di questo obelisco.",
        "Znaki tego obelisku już przerysowałeś.",
        "Znamenia tohto obelisku ste si už odpísali.",
        "Ya habéis copiado las marcas de este obelisco.")),
    "sign": (texts(
        "The words on the sign have worn away.",
        "Надпись на указателе стёрлась.",
        "Nápis na ukazateli je setřený.",
        "Les mots du panneau se sont effacés.",
        "Die Schrift auf dem Wegweiser ist verwittert.",
        "Le parole sul cartello si sono consumate.",
        "Napis na drogowskazie się zatarł.",
        "Nápis na ukazovateli je zotretý.",
        "Las palabras del letrero se han borrado."), texts(
        "You have read the sign already.",
        "Вы уже читали этот указатель.",
        "Ukazatel už jste četli.",
        "Vous avez déjà lu ce panneau.",
        "Den Wegweiser habt Ihr schon gelesen.",
        "Avete già letto questo cartello.",
        "Już czytałeś ten drogowskaz.",
        "Ukazovateľ ste už čítali.",
        "Ya habéis leído este letrero.")),
    "witch_hut": (texts(
        "A witch lives here and teaches a skill to those who ask.",
        "Здесь живёт ведьма, она обучает навыку всякого, кто попросит.",
        "Žije tu čarodějnice a naučí dovednosti každého, kdo požádá.",
        "Une sorcière vit ici et enseigne une compétence à qui la demande.",
        "Hier lebt eine Hexe, die jedem, der fragt, eine Fertigkeit lehrt.",
        "Qui vive una strega che insegna un'abilità a chi la chiede.",
        "Mieszka tu wiedźma, która uczy umiejętności każdego, kto poprosi.",
        "Žije tu bosorka a naučí zručnosti každého, kto požiada.",
        "Aquí vive una bruja que enseña una habilidad a quien la pide."), texts(
        "The witch has taught you what she knows.",
        "Ведьма уже научила вас тому, что знает.",
        "Čarodějnice vás už naučila, co umí.",
        "La sorcière vous a déjà appris ce qu'elle sait.",
        "Die Hexe hat Euch schon gelehrt, was sie weiß.",
        "La strega vi ha già insegnato ciò che sa.",
        "Wiedźma nauczyła cię już tego, co umie.",
        "Bosorka vás už naučila, čo vie.",
        "La bruja ya os ha enseñado lo que sabe.")),
    "shrine_1": (texts(
        "The incantation carved on the altar teaches your hero the spell",
        "Слова, высеченные на алтаре, обучают вашего героя заклинанию",
        "Zaklínadlo vytesané do oltáře naučí vašeho hrdinu kouzlo",
        "L'incantation gravée sur l'autel enseigne à votre héros le sort",
        "Die in den Altar gemeißelte Beschwörung lehrt Euren Helden den Zauber",
        "La formula incisa sull'altare insegna al vostro eroe l'incantesimo",
        "Formuła wyryta na ołtarzu uczy twojego bohatera zaklęcia",
        "Zaklínadlo vytesané do oltára naučí vášho hrdinu kúzlo",
        "El conjuro grabado en el altar enseña a vuestro héroe el hechizo"), SHRINE_VISITED),
    "shrine_2": (texts(
        "The gestures painted on the shrine's walls teach your hero the spell",
        "Жесты, нарисованные на стенах святилища, обучают вашего героя заклинанию",
        "Gesta namalovaná na zdech svatyně naučí vašeho hrdinu kouzlo",
        "Les gestes peints sur les murs du sanctuaire enseignent à votre héros le sort",
        "Die an die Wände des Schreins gemalten Gesten lehren Euren Helden den Zauber",
        "I gesti dipinti sulle pareti del santuario insegnano al vostro eroe l'incantesimo",
        "Gesty namalowane na ścianach kapliczki uczą twojego bohatera zaklęcia",
        "Gestá namaľované na stenách svätyne naučia vášho hrdinu kúzlo",
        "Los gestos pintados en los muros del santuario enseñan a vuestro héroe el hechizo"), SHRINE_VISITED),
    "shrine_3": (texts(
        "A voice in the silence of the shrine teaches your hero the spell",
        "Голос в тишине святилища обучает вашего героя заклинанию",
        "Hlas v tichu svatyně naučí vašeho hrdinu kouzlo",
        "Une voix dans le silence du sanctuaire enseigne à votre héros le sort",
        "Eine Stimme in der Stille des Schreins lehrt Euren Helden den Zauber",
        "Una voce nel silenzio del santuario insegna al vostro eroe l'incantesimo",
        "Głos w ciszy kapliczki uczy twojego bohatera zaklęcia",
        "Hlas v tichu svätyne naučí vášho hrdinu kúzlo",
        "Una voz en el silencio del santuario enseña a vuestro héroe el hechizo"), SHRINE_VISITED),
    "shrine_4": (texts(
        "The mystery kept in the shrine reveals to your hero the spell",
        "Тайна, хранимая в святилище, открывает вашему герою заклинание",
        "Tajemství ukryté ve svatyni odhalí vašemu hrdinovi kouzlo",
        "Le mystère gardé dans le sanctuaire révèle à votre héros le sort",
        "Das im Schrein bewahrte Geheimnis offenbart Eurem Helden den Zauber",
        "Il mistero custodito nel santuario rivela al vostro eroe l'incantesimo",
        "Tajemnica strzeżona w kapliczce odsłania twojemu bohaterowi zaklęcie",
        "Tajomstvo ukryté vo svätyni odhalí vášmu hrdinovi kúzlo",
        "El misterio guardado en el santuario revela a vuestro héroe el hechizo"), SHRINE_VISITED),
    "crypt": (texts(
        "The dead keep watch over the riches buried in the crypt.",
        "Мертвецы стерегут богатства, погребённые в склепе.",
        "Mrtví střeží bohatství pohřbené v kryptě.",
        "Les morts veillent sur les richesses enfouies dans la crypte.",
        "Die Toten wachen über die Schätze, die in der Gruft begraben liegen.",
        "I morti vegliano sulle ricchezze sepolte nella cripta.",
        "Umarli strzegą bogactw pogrzebanych w krypcie.",
        "Mŕtvi strážia bohatstvo pochované v krypte.",
        "Los muertos velan las riquezas enterradas en la cripta."), texts(
        "The crypt has been emptied already.",
        "Склеп уже опустошён.",
        "Krypta už je vyprázdněná.",
        "La crypte a déjà été vidée.",
        "Die Gruft ist schon geleert.",
        "La cripta è già stata svuotata.",
        "Krypta została już opróżniona.",
        "Krypta je už vyprázdnená.",
        "La cripta ya ha sido vaciada.")),
    "dwarf_vault": (texts(
        "Dwarves guard the gold and gems of their old vault.",
        "Гномы стерегут золото и самоцветы своей древней сокровищницы.",
        "Trpaslíci střeží zlato a drahokamy své staré klenotnice.",
        "Des nains gardent l'or et les gemmes de leur vieille chambre forte.",
        "Zwerge bewachen das Gold und die Edelsteine ihres alten Gewölbes.",
        "I nani custodiscono l'oro e le gemme del loro vecchio caveau.",
        "Krasnoludy strzegą złota i klejnotów swojego starego skarbca.",
        "Trpaslíci strážia zlato a drahokamy svojej starej klenotnice.",
        "Los enanos guardan el oro y las gemas de su vieja bóveda."), texts(
        "The vault has been emptied already.",
        "Сокровищница уже опустошена.",
        "Klenotnice už je vyprázdněná.",
        "La chambre forte a déjà été vidée.",
        "Das Gewölbe ist schon geleert.",
        "Il caveau è già stato svuotato.",
        "Skarbiec został już opróżniony.",
        "Klenotnica je už vyprázdnená.",
        "La bóveda ya ha sido vaciada.")),
    "ruined_tower": (texts(
        "Robbers have made their den in the ruined tower.",
        "Разбойники устроили логово в разрушенной башне.",
        "Lupiči si ve zřícené věži udělali doupě.",
        "Des brigands ont fait leur repaire de la tour en ruine.",
        "Räuber haben sich im verfallenen Turm eingenistet.",
        "Dei briganti hanno fatto della torre in rovina il loro covo.",
        "Zbójcy urządzili sobie kryjówkę w zrujnowanej wieży.",
        "Lupiči si v zrúcanej veži urobili brloh.",
        "Unos bandidos han hecho su guarida en la torre en ruinas."), texts(
        "Nothing is left in the ruined tower.",
        "В разрушенной башне ничего не осталось.",
        "Ve zřícené věži nic nezůstalo.",
        "Il ne reste rien dans la tour en ruine.",
        "Im verfallenen Turm ist nichts mehr zu holen.",
        "Nella torre in rovina non è rimasto nulla.",
        "W zrujnowanej wieży nic nie zostało.",
        "V zrúcanej veži nič nezostalo.",
        "No queda nada en la torre en ruinas.")),
    "dragon_lair": (texts(
        "Dragons sleep on a hoard of gold in their lair.",
        "Драконы спят в своём логове на груде золота.",
        "Draci spí ve svém doupěti na hromadě zlata.",
        "Des dragons dorment sur un monceau d'or dans leur antre.",
        "Drachen schlafen in ihrem Hort auf einem Berg von Gold.",
        "I draghi dormono su un mucchio d'oro nella loro tana.",
        "Smoki śpią w swoim leżu na stosie złota.",
        "Draci spia vo svojom brlohu na kope zlata.",
        "Los dragones duermen sobre un montón de oro en su guarida."), texts(
        "The dragons' hoard has been taken already.",
        "Сокровища драконов уже забраны.",
        "Dračí poklad už byl odnesen.",
        "Le trésor des dragons a déjà été emporté.",
        "Der Schatz der Drachen ist schon fortgeschafft.",
        "Il tesoro dei draghi è già stato portato via.",
        "Smoczy skarb został już zabrany.",
        "Dračí poklad už bol odnesený.",
        "El tesoro de los dragones ya ha sido llevado.")),
    "teleport": (texts(
        "A shimmering portal: step in and come out far away.",
        "Мерцающий портал: войдите в него и выйдите далеко отсюда.",
        "Třpytivý portál: vstupte a vyjdete daleko odsud.",
        "Un portail scintillant : entrez-y et ressortez loin d'ici.",
        "Ein schimmerndes Portal: Tretet hinein und kommt fern von hier wieder heraus.",
        "Un portale scintillante: entrateci e uscirete lontano da qui.",
        "Migoczący portal: wejdź w niego, a wyjdziesz daleko stąd.",
        "Trblietavý portál: vstúpte a vyjdete ďaleko odtiaľto.",
        "Un portal resplandeciente: entrad y saldréis lejos de aquí."), texts(
        "The portal shimmers as before.",
        "Портал мерцает, как прежде.",
        "Portál se třpytí jako dřív.",
        "Le portail scintille comme avant.",
        "Das Portal schimmert wie zuvor.",
        "Il portale scintilla come prima.",
        "Portal migocze jak dawniej.",
        "Portál sa trblieta ako predtým.",
        "El portal resplandece como antes.")),
    "tree_of_knowledge": (texts(
        "The fruit of the tree brings your hero to the next level.",
        "Плод дерева поднимает вашего героя на следующий уровень.",
        "Plod stromu pozvedne vašeho hrdinu na další úroveň.",
        "Le fruit de l'arbre élève votre héros au niveau suivant.",
        "Die Frucht des Baumes bringt Euren Helden auf die nächste Stufe.",
        "Il frutto dell'albero porta il vostro eroe al livello successivo.",
        "Owoc drzewa wynosi twojego bohatera na kolejny poziom.",
        "Plod stromu pozdvihne vášho hrdinu na ďalšiu úroveň.",
        "El fruto del árbol lleva a vuestro héroe al nivel siguiente."), texts(
        "Your hero has eaten the fruit of this tree already.",
        "Ваш герой уже отведал плод этого дерева.",
        "Váš hrdina už plod tohoto stromu ochutnal.",
        "Votre héros a déjà goûté le fruit de cet arbre.",
        "Euer Held hat die Frucht dieses Baumes schon gekostet.",
        "Il vostro eroe ha già assaggiato il frutto di questo albero.",
        "Twój bohater skosztował już owocu tego drzewa.",
        "Váš hrdina už plod tohto stromu ochutnal.",
        "Vuestro héroe ya ha probado el fruto de este árbol.")),
    "windmill": (texts(
        "The miller shares the week's takings with you.",
        "Мельник делится с вами недельной выручкой.",
        "Mlynář se s vámi podělí o týdenní výnos.",
        "Le meunier partage avec vous les gains de la semaine.",
        "Der Müller teilt die Einnahmen der Woche mit Euch.",
        "Il mugnaio divide con voi i guadagni della settimana.",
        "Młynarz dzieli się z tobą tygodniowym utargiem.",
        "Mlynár sa s vami podelí o týždenný výnos.",
        "El molinero comparte con vosotros las ganancias de la semana."), texts(
        "The miller has nothing for you until next week.",
        "До следующей недели у мельника для вас ничего нет.",
        "Mlynář pro vás do příštího týdne nic nemá.",
        "Le meunier n'a rien pour vous avant la semaine prochaine.",
        "Der Müller hat bis nächste Woche nichts für Euch.",
        "Il mugnaio non ha nulla per voi fino alla settimana prossima.",
        "Młynarz nie ma nic dla ciebie aż do przyszłego tygodnia.",
        "Mlynár pre vás do budúceho týždňa nič nemá.",
        "El molinero no tiene nada para vosotros hasta la semana que viene.")),
    "water_mill": (texts(
        "The miller hands you the mill's earnings of the week.",
        "Мельник отдаёт вам недельный доход мельницы.",
        "Mlynář vám předá týdenní výdělek mlýna.",
        "Le meunier vous remet les recettes de la semaine du moulin.",
        "Der Müller übergibt Euch den Wochenertrag der Mühle.",
        "Il mugnaio vi consegna i guadagni settimanali del mulino.",
        "Młynarz wręcza ci tygodniowy zarobek młyna.",
        "Mlynár vám odovzdá týždenný zárobok mlyna.",
        "El molinero os entrega las ganancias semanales del molino."), texts(
        "Come back next week for the mill's earnings.",
        "За доходом мельницы приходите на следующей неделе.",
        "Pro výdělek mlýna se vraťte příští týden.",
        "Revenez la semaine prochaine pour les recettes du moulin.",
        "Kommt nächste Woche wieder, um den Ertrag der Mühle abzuholen.",
        "Tornate la settimana prossima per i guadagni del mulino.",
        "Po zarobek młyna wróć w przyszłym tygodniu.",
        "Pre zárobok mlyna sa vráťte budúci týždeň.",
        "Volved la semana que viene por las ganancias del molino.")),
    "mystic_garden": (texts(
        "You gather what has grown in the garden this week.",
        "Вы собираете то, что выросло в саду за эту неделю.",
        "Sklidíte, co v zahradě tento týden vyrostlo.",
        "Vous récoltez ce qui a poussé dans le jardin cette semaine.",
        "Ihr erntet, was diese Woche im Garten gewachsen ist.",
        "Raccogliete ciò che è cresciuto nel giardino questa settimana.",
        "Zbierasz to, co wyrosło w ogrodzie w tym tygodniu.",
        "Zožnete, čo v záhrade tento týždeň vyrástlo.",
        "Recogéis lo que ha crecido en el jardín esta semana."), texts(
        "Nothing new has grown in the garden yet.",
        "В саду пока ничего нового не выросло.",
        "V zahradě zatím nic nového nevyrostlo.",
        "Rien de neuf n'a encore poussé dans le jardin.",
        "Im Garten ist noch nichts Neues gewachsen.",
        "Nel giardino non è ancora cresciuto nulla di nuovo.",
        "W ogrodzie nic nowego jeszcze nie wyrosło.",
        "V záhrade zatiaľ nič nové nevyrástlo.",
        "Aún no ha crecido nada nuevo en el jardín.")),
    "harbor": (texts(
        "Shipwrights here build ships for those who can pay.",
        "Здешние корабелы строят корабли тем, кто может заплатить.",
        "Zdejší loďaři staví lodě každému, kdo zaplatí.",
        "Les charpentiers de marine d'ici construisent des navires pour qui peut payer.",
        "Die Schiffbauer hier bauen Schiffe für alle, die zahlen können.",
        "I maestri d'ascia di qui costruiscono navi per chi può pagare.",
        "Tutejsi szkutnicy budują statki dla tych, którzy mogą zapłacić.",
        "Tunajší lodiari stavajú lode každému, kto zaplatí.",
        "Los carpinteros de ribera construyen aquí barcos para quien pueda pagar."), texts(
        "No ship is ready at the docks.",
        "У причалов нет готового корабля.",
        "V docích není připravena žádná loď.",
        "Aucun navire n'est prêt aux quais.",
        "An den Docks liegt kein Schiff bereit.",
        "Nessuna nave è pronta ai moli.",
        "Przy nabrzeżu nie czeka żaden gotowy statek.",
        "V dokoch nie je pripravená žiadna loď.",
        "No hay ningún barco listo en los muelles.")),
    "war_academy": (texts(
        "The masters of the academy train troops to higher ranks.",
        "Мастера академии обучают войска до высших званий.",
        "Mistři akademie cvičí vojsko k vyšším hodnostem.",
        "Les maîtres de l'académie forment les troupes aux grades supérieurs.",
        "Die Meister der Akademie bilden Truppen zu höheren Rängen aus.",
        "I maestri dell'accademia addestrano le truppe ai gradi superiori.",
        "Mistrzowie akademii szkolą wojska do wyższych stopni.",
        "Majstri akadémie cvičia vojsko k vyšším hodnostiam.",
        "Los maestros de la academia instruyen a las tropas hasta rangos superiores."), texts(
        "Your hero has trained at the academy this week already.",
        "Ваш герой уже обучался в академии на этой неделе.",
        "Váš hrdina už tento týden v akademii cvičil.",
        "Votre héros s'est déjà entraîné à l'académie cette semaine.",
        "Euer Held hat diese Woche schon an der Akademie geübt.",
        "Il vostro eroe si è già addestrato all'accademia questa settimana.",
        "Twój bohater ćwiczył już w akademii w tym tygodniu.",
        "Váš hrdina už tento týždeň v akadémii cvičil.",
        "Vuestro héroe ya se ha entrenado en la academia esta semana.")),
    "ruins": (texts(
        "Only wind and dust remain in the old ruins.",
        "В старых руинах остались лишь ветер и пыль.",
        "Ve starých troskách zůstal jen vítr a prach.",
        "Seuls le vent et la poussière demeurent dans les vieilles ruines.",
        "In den alten Ruinen sind nur Wind und Staub geblieben.",
        "Nelle vecchie rovine restano solo vento e polvere.",
        "W starych ruinach został tylko wiatr i pył.",
        "V starých troskách zostal len vietor a prach.",
        "En las viejas ruinas solo quedan el viento y el polvo."), texts(
        "You have searched the ruins already.",
        "Вы уже обыскали руины.",
        "Trosky už jste prohledali.",
        "Vous avez déjà fouillé les ruines.",
        "Die Ruinen habt Ihr schon durchsucht.",
        "Avete già frugato le rovine.",
        "Już przeszukałeś ruiny.",
        "Trosky ste už prehľadali.",
        "Ya habéis registrado las ruinas.")),
}

# The kinds whose prototypes share one pair of messages.
SHARED_MESSAGES = {
    "DWELLING": (texts(
        "Creatures live here and join the hero who can pay them.",
        "Здесь живут существа; они присоединяются к герою, который может им заплатить.",
        "Žijí tu bytosti a přidají se k hrdinovi, který jim zaplatí.",
        "Des créatures vivent ici et rejoignent le héros qui peut les payer.",
        "Hier leben Kreaturen, die sich dem Helden anschließen, der sie bezahlen kann.",
        "Qui vivono creature che si uniscono all'eroe che può pagarle.",
        "Mieszkają tu stworzenia, które dołączą do bohatera, który im zapłaci.",
        "Žijú tu bytosti a pridajú sa k hrdinovi, ktorý im zaplatí.",
        "Aquí viven criaturas que se unen al héroe que pueda pagarles."), texts(
        "No creatures are left here until next week.",
        "До следующей недели здесь никого не осталось.",
        "Do příštího týdne tu žádné bytosti nezůstaly.",
        "Il ne reste aucune créature ici avant la semaine prochaine.",
        "Bis nächste Woche sind hier keine Kreaturen mehr.",
        "Fino alla settimana prossima qui non resta nessuna creatura.",
        "Do przyszłego tygodnia nie zostało tu żadne stworzenie.",
        "Do budúceho týždňa tu nezostali žiadne bytosti.",
        "No queda ninguna criatura aquí hasta la semana que viene.")),
    "KEYMASTER": (texts(
        "The keymaster guards the key to the border gates of his colour.",
        "Хранитель ключей стережёт ключ от пограничных ворот своего цвета.",
        "Strážce klíčů střeží klíč k hraničním branám své barvy.",
        "Le gardien des clés garde la clé des portes frontalières de sa couleur.",
        "Der Schlüsselmeister hütet den Schlüssel zu den Grenztoren seiner Farbe.",
        "Il custode delle chiavi custodisce la chiave delle porte di confine del suo colore.",
        "Strażnik kluczy strzeże klucza do bram granicznych swojego koloru.",
        "Strážca kľúčov stráži kľúč k hraničným bránam svojej farby.",
        "El guardián de las llaves guarda la llave de las puertas fronterizas de su color."), texts(
        "The keymaster hands you his key: the border gates of his colour now open for you.",
        "Хранитель ключей вручает вам свой ключ: пограничные ворота его цвета теперь открыты для вас.",
        "Strážce klíčů vám předá svůj klíč: hraniční brány jeho barvy se vám nyní otevřou.",
        "Le gardien des clés vous remet sa clé : les portes frontalières de sa couleur s'ouvrent désormais "
        "pour vous.",
        "Der Schlüsselmeister überreicht Euch seinen Schlüssel: Die Grenztore seiner Farbe öffnen sich "
        "nun für Euch.",
        "Il custode delle chiavi vi consegna la sua chiave: le porte di confine del suo colore ora si aprono "
        "per voi.",
        "Strażnik kluczy wręcza ci swój klucz: bramy graniczne jego koloru stoją teraz przed tobą otworem.",
        "Strážca kľúčov vám odovzdá svoj kľúč: hraničné brány jeho farby sa vám teraz otvoria.",
        "El guardián de las llaves os entrega su llave: las puertas fronterizas de su color ahora se abren "
        "para vosotros.")),
}


def message_stem(ident, kind):
    return kind if kind in SHARED_MESSAGES else ident.upper()


def message_keys(ident, kind):
    stem = message_stem(ident, kind)
    return "OBJ_%s_MSG" % stem, "OBJ_%s_VMSG" % stem


def message_texts(ident, kind):
    return SHARED_MESSAGES[kind] if kind in SHARED_MESSAGES else MESSAGES[ident]


# ---------------------------------------------------------------------------
# Design checks
# ---------------------------------------------------------------------------


def creature_power():
    return {c.name: c.power for c in core.layout_creatures()}


def treasure_worth(rewards):
    """Gold, with a rare mineral at 250 and a random artifact of level n at 1000 x n x n."""
    worth = 0
    for kind, what, amount in rewards:
        if kind == "MINERAL":
            worth += amount if what == "GOLD" else 250 * amount
        else:
            worth += 1000 * int(what[len("Random"):]) ** 2
    return worth


def check_design():
    rows = catalogue.VISITABLES
    ids = [r[0] for r in rows]
    assert len(set(ids)) == len(ids), "visitable ids given twice"
    assert {r[1] for r in rows} == set(KINDS), "every kind has a prototype"
    by_kind = {}
    for ident, kind, *_rest in rows:
        by_kind.setdefault(kind, []).append(ident)
        plain_word(ident, "VISITABLES")
        assert ident.upper() not in SHARED_MESSAGES, ident + ": the name of a shared message"
    # Every row has the values of its kind, and no value names a row of another kind.
    tables = {"STABLES": STABLE_ACTPTS, "MANASOURCE": MANA_FACTOR, "MLMODIFIER": FORTUNE, "PSMODIFIER": TRAINING,
              "SHRINE": SHRINE_LEVEL, "TREASURY": TREASURES, "WEEKLYMIN": WEEKLY, "KEYMASTER": KEY_COLOUR}
    for kind, table in tables.items():
        assert sorted(table) == sorted(by_kind[kind]), kind
    assert set(BATTLE_SURFACE) == set(TREASURES), "the treasuries, whose guards are fought, name their field"
    assert all(s in SURF_TYPE_ID and s != "WATER" for s in BATTLE_SURFACE.values())
    assert sorted(MESSAGES) == sorted(i for i, k, *_ in rows if k not in SHARED_MESSAGES), "every message pair"
    assert set(KIND_SOUNDS) == set(KINDS) and set(EXTRA_SOUNDS) <= set(ids)

    assert all(0 < v <= 100 for v in STABLE_ACTPTS.values())
    assert all(1 <= v <= 3 for v in MANA_FACTOR.values())
    for ident, (morale, luck) in FORTUNE.items():
        assert (morale, luck) != (0, 0) and -3 <= morale <= 3 and -3 <= luck <= 3, ident
        assert morale + luck > 0, ident + ": a boost on the whole"
    for ident, skills in TRAINING.items():
        assert skills and set(skills) <= set(PRSKILL_ID) and all(0 < v <= 2 for v in skills.values()), ident
    assert sorted(SHRINE_LEVEL.values()) == list(range(len(SHRINE_LEVEL))), "one shrine per level, from the first"
    for level in SHRINE_LEVEL.values():
        assert sum(1 for s in core.SPELLS if s.level == level + 1) >= 3, "too few spells of level %d" % (level + 1)
    for ident, amounts in WEEKLY.items():
        assert amounts and all(m in MINERAL_ID and a > 0 for m, a in amounts), ident
        assert len({m for m, _ in amounts}) == len(amounts), ident
    assert sorted(KEY_COLOUR.values()) == sorted(PLAYER_WORD_COLORS), "one keymaster per colour"
    for ident in by_kind["DWELLING"]:
        assert dwelling_creature(ident) in CREAT_ID, ident

    power = creature_power()
    for ident, variants in TREASURES.items():
        assert sum(chance for chance, _, _ in variants) == 100, ident + ": every treasury takes a variant"
        last = None
        for chance, guards, rewards in variants:
            assert chance > 0 and 1 <= len(guards) <= 6 and rewards, ident
            assert len({c for _, c, _ in guards}) == len(guards), ident + ": one stack per creature"
            assert all(c in CREAT_ID and n > 0 for _, c, n in guards), ident
            assert all(k in TREASURE_REWARDS for k, _, _ in rewards), ident
            for kind, what, amount in rewards:
                assert amount > 0 if kind == "MINERAL" else amount == 0, ident
                assert what in MINERAL_ID if kind == "MINERAL" else what in ("Random1", "Random2", "Random3",
                                                                               "Random4"), ident
            strength = sum(power[c] * n for _, c, n in guards)
            worth = treasure_worth(rewards)
            # The stronger the guard, the more it keeps; the best variants are the rarest.
            if last is not None:
                assert strength > last[0] and worth > last[1] and chance <= last[2], ident
            last = (strength, worth, chance)


# ---------------------------------------------------------------------------
# The document
# ---------------------------------------------------------------------------


def kind_attributes(ident, kind):
    if kind == "STABLES":
        return [("actpts", STABLE_ACTPTS[ident])]
    if kind == "MANASOURCE":
        return [("manapts", MANA_FACTOR[ident])]
    if kind == "MLMODIFIER":
        return [("morale", FORTUNE[ident][0]), ("luck", FORTUNE[ident][1])]
    if kind == "PSMODIFIER":
        return [(s, TRAINING[ident][s]) for s in PRSKILL_ID if s in TRAINING[ident]]
    if kind == "DWELLING":
        return [("cType", dwelling_creature(ident))]
    if kind == "SHRINE":
        return [("SHRINE", SHRINE_LEVEL[ident])]
    if kind == "KEYMASTER":
        return [("key", KEY_COLOUR[ident])]
    return []


def build_visitables():
    root = Node("Visitables")
    for ident, kind, *_rest in catalogue.VISITABLES:
        msg, vmsg = message_keys(ident, kind)
        attrs = [("Type", kind), ("id", ident), ("name", "OBJ_" + ident.upper()), ("msg", msg), ("vmsg", vmsg)]
        if ident in BATTLE_SURFACE:
            attrs.append(("battleSurf", BATTLE_SURFACE[ident]))
        item = root.add("Item", attrs + kind_attributes(ident, kind))
        item.add("Avatar", [("id", "vis_" + ident), ("offset", pnt((0, 0)))])
        for sound in [KIND_SOUNDS[kind]] + ([EXTRA_SOUNDS[ident]] if ident in EXTRA_SOUNDS else []):
            item.add("EnterSound", [("file", sound)])
        for m, amount in WEEKLY.get(ident, []):
            item.add("Mineral", [("Type", m), ("Amount", amount)])
        for chance, guards, rewards in TREASURES.get(ident, []):
            variant = item.add("TrVariant", [("prob", chance)])
            for _, creature, count in guards:
                variant.add("Guard", [("Type", creature), ("Count", count)])
            for rtype, what, amount in rewards:
                if rtype == "MINERAL":
                    variant.add("Reward", [("Type", rtype), ("MineralType", what), ("Quantity", amount)])
                else:
                    variant.add("Reward", [("Type", rtype), ("ArtifactId", what), ("Mod", amount)])
    return datagen.document(root, "The visitable constructions: texts, pictures, enter sounds and the values of "
                                  "each kind", SCRIPT)


def verify_visitables(text, avatars):
    w = Walk(text, "visitables.xml")
    own = ("actpts", "manapts", "morale", "luck", "cType", "SHRINE", "key") + tuple(PRSKILL_ID)
    check_paths(w, {
        "Visitables": ((), False),
        "Visitables.Item": (("Type", "id", "name", "msg", "vmsg", "battleSurf") + own, False),
        "Visitables.Item.Mineral": (("Type", "Amount"), False),
        "Visitables.Item.Avatar": (("id", "offset"), False),
        "Visitables.Item.EnterSound": (("file",), False),
        "Visitables.Item.TrVariant": (("prob",), False),
        "Visitables.Item.TrVariant.Guard": (("Type", "Count"), False),
        "Visitables.Item.TrVariant.Reward": (("Type", "MineralType", "Quantity", "ArtifactId", "Mod"), False),
    })
    wants = {"STABLES": ["actpts"], "MANASOURCE": ["manapts"], "MLMODIFIER": ["morale", "luck"],
             "DWELLING": ["cType"], "SHRINE": ["SHRINE"], "KEYMASTER": ["key"]}
    ids, keys = [], set()
    kind = None
    for path, a, _ in w.events:
        if path == "Visitables.Item":
            kind = need(a, "Type", path)
            assert kind in KINDS, "%s: type %s makes nothing" % (path, kind)
            ident = need(a, "id", path)
            plain_word(ident, path)
            ids.append(ident)
            for k in ("name", "msg", "vmsg"):
                plain_word(need(a, k, path), path)
                keys.add(a[k])
            if "battleSurf" in a:
                name_of(SURF_TYPE_ID, a["battleSurf"], path)
            given = [k for k in own if k in a]
            if kind == "PSMODIFIER":
                assert given and all(k in PRSKILL_ID for k in given), path
                for k in given:
                    need_int(a, k, path)
            else:
                assert given == wants.get(kind, []), "%s: %s carries %s" % (path, ident, given)
            for k in ("actpts", "manapts"):
                if k in a:
                    need_int(a, k, path, -2 ** 15, 2 ** 15 - 1)
            for k in ("morale", "luck"):
                if k in a:
                    need_int(a, k, path, -128, 127)
            if "cType" in a:
                name_of(CREAT_ID, a["cType"], path)
            if "SHRINE" in a:
                need_int(a, "SHRINE", path, 0, 4)
            if "key" in a:
                name_of(PLAYER_WORD_COLORS, a["key"], path)
        elif path == "Visitables.Item.Avatar":
            assert need(a, "id", path) in avatars, "%s: avatar %s is not in the avatars file" % (path, a["id"])
            datagen.point(need(a, "offset", path), path)
        elif path == "Visitables.Item.EnterSound":
            plain_word(need(a, "file", path), path)
        elif path == "Visitables.Item.Mineral":
            assert kind == "WEEKLYMIN", path + ": only weekly sources read minerals"
            name_of(MINERAL_ID, need(a, "Type", path), path)
            need_int(a, "Amount", path, 0)
        elif path == "Visitables.Item.TrVariant":
            assert kind == "TREASURY", path + ": only treasuries have variants"
            need_int(a, "prob", path, 0, 100)
        elif path == "Visitables.Item.TrVariant.Guard":
            name_of(CREAT_ID, need(a, "Type", path), path)
            # A count of 0 would draw the game generator while the data loads.
            need_int(a, "Count", path, 1)
        elif path == "Visitables.Item.TrVariant.Reward":
            rtype = need(a, "Type", path)
            if rtype == "MINERAL":
                assert set(a) == {"Type", "MineralType", "Quantity"}, path
                name_of(MINERAL_ID, a["MineralType"], path)
                need_int(a, "Quantity", path)
            else:
                assert rtype == "ARTIFACT" and set(a) == {"Type", "ArtifactId", "Mod"}, path
                assert a["ArtifactId"] in ("Random1", "Random2", "Random3", "Random4"), path
                need_int(a, "Mod", path, 0, 0)
    assert len(set(ids)) == len(ids) == len(catalogue.VISITABLES), "every prototype once"
    return keys


# ---------------------------------------------------------------------------
# Text keys
# ---------------------------------------------------------------------------


def text_entries():
    """(key, {language: text}) of every message key the file uses, in file order."""
    out, seen = [], set()
    for ident, kind, *_rest in catalogue.VISITABLES:
        for key, values in zip(message_keys(ident, kind), message_texts(ident, kind)):
            if key in seen:
                continue
            seen.add(key)
            for code in LANGS:
                value = values[code]
                assert value and "{" not in value and "}" not in value and "\n" not in value, (key, code)
                assert value == value.strip(), (key, code, "texts keep no blanks at their ends")
            out.append((key, values))
    return out


def text_blocks():
    lines = []
    for key, values in text_entries():
        lines.append("")
        lines.append(key)
        lines += ["  %s %s" % (code, values[code]) for code in LANGS]
    return lines


def check_text_keys(keys):
    """Every key of the file is in tools/lang_keys.txt, the messages with the texts given here."""
    table = catalogue.LANG_TABLE
    missing = sorted(k for k in keys if k not in table)
    assert not missing, ("tools/lang_keys.txt lacks %d keys (%s ...); append the output of --text-keys"
                         % (len(missing), ", ".join(missing[:3])))
    for key, values in text_entries():
        assert table[key] == values, "tools/lang_keys.txt gives other texts for %s" % key


# ---------------------------------------------------------------------------


def generate():
    check_design()
    text = build_visitables()
    keys = verify_visitables(text, world.avatar_ids())
    check_text_keys(keys)
    return [("visitables.xml", text)]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    datagen.add_output_arguments(parser)
    parser.add_argument("--text-keys", action="store_true",
                        help="print the message keys the file uses, as blocks of tools/lang_keys.txt")
    args = parser.parse_args(argv)
    try:
        if args.text_keys:
            check_design()
            print("\n".join(text_blocks()))
            return 0
        files = generate()
    except AssertionError as e:
        print("gen_visitables_data: %s" % e, file=sys.stderr)
        return 1
    return datagen.write_or_check(files, args.out, args.check, SCRIPT)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
