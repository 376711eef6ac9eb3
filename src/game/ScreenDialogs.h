// The screens a visit opens in place of a plain dialog, as dialog models: the recruit
// screen for one stack, the war academy and the puzzle map. The rules open them on the
// dialog manager like any dialog; the game screens show them (tests answer them) and
// close them when the player is done. What the player does inside them (buying,
// upgrading, looking at the pieces) is the screens' own work.
#pragma once

#include <cstdint>

#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "world/Army.h"

class iHero;

// Recruiting one stack for a hero: result 1 after buying. The offer's count is what the
// screen has left unbought when it closes. The hero must outlive the screen.
class DialogController_Recruit : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Recruit)
    DialogController_Recruit(const iWideString& title, iHero* hero, const iCreatGroup& offer)
        : m_title(title), m_hero(hero), m_offer(offer) {}
    const iWideString& Title() const { return m_title; }
    iHero* Hero() const { return m_hero; }
    const iCreatGroup& Offer() const { return m_offer; }
    // The screen sets the count not bought.
    iCreatGroup& Offer() { return m_offer; }
    iWideString Describe() const override;

private:
    iWideString m_title;
    iHero* m_hero;
    iCreatGroup m_offer;
};

// Upgrading a hero's army. The hero must outlive the screen.
class DialogController_WarAcademy : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_WarAcademy)
    explicit DialogController_WarAcademy(iHero* hero) : m_hero(hero) {}
    iHero* Hero() const { return m_hero; }
    iWideString Describe() const override;

private:
    iHero* m_hero;
};

// The puzzle map: the share opened / total of its pieces is uncovered.
class DialogController_Puzzle : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Puzzle)
    DialogController_Puzzle(uint32_t opened, uint32_t total) : m_opened(opened), m_total(total) {}
    uint32_t Opened() const { return m_opened; }
    uint32_t Total() const { return m_total; }
    iWideString Describe() const override;

private:
    uint32_t m_opened;
    uint32_t m_total;
};
