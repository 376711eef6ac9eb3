// The generators, the exact-type test, the attribute map and the sound-name list.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AudioArray.h"
#include "core/Random.h"
#include "core/TypeAware.h"
#include "core/XmlSavable.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::SeededRandom;

TEST(RandomGenerators, ReproduceThePublishedSequenceForSeedOne) {
    // Both generators must give these from state 1. The first step makes the state 214013 +
    // 2531011 = 2745024, and that divided by 65536 and rounded down is the 41 at the front.
    const std::vector<uint32_t> expected = {41, 18467, 6334, 26500, 19169};
    SeededRandom seeded(1, 1);
    std::vector<uint32_t> game, sound;
    for (size_t i = 0; i < expected.size(); ++i) {
        game.push_back(GameRand().Rand());
        sound.push_back(gRand.Rand());
    }
    EXPECT_EQ(game, expected);
    EXPECT_EQ(sound, expected);
}

TEST(RandomGenerators, AreIndependentAndSettable) {
    // The first argument seeds the game generator and the second the sound generator.
    SeededRandom seeded(1, 1);
    for (int i = 0; i < 3; ++i) gRand.Rand();
    EXPECT_EQ(GameRand().State(), 1u);  // sound draws leave the game alone
    GameRand().SetState(12345);
    const uint32_t a = GameRand().Rand();
    GameRand().SetState(12345);
    EXPECT_EQ(GameRand().Rand(), a);
    // One draw moves the state by one multiplication and one addition, here to 2644521496. The
    // arithmetic is unsigned 32-bit, so larger states wrap round instead of overflowing.
    EXPECT_EQ(GameRand().State(), 12345u * 214013u + 2531011u);
}

// The second call gives 18467, the second number of the sequence, so a ranged draw uses up exactly
// one step. A range of 0 returns 0 and leaves the state as it was, which also avoids a division by
// zero.
TEST(RandomGenerators, DrawBelowN) {
    iRandomGen r(1);
    EXPECT_EQ(r.Rand(10), 1u);          // 41 mod 10
    EXPECT_EQ(r.Rand(0x7FFF), 18467u);  // a range of 32767 takes the value itself
    const uint32_t before = r.State();
    EXPECT_EQ(r.Rand(0), 0u);
    EXPECT_EQ(r.State(), before);
}

// A small family: a base with an override, a child with its own, and a child
// without one, which answers to its base's token.
class Base : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(Base)
};
// Its own override replaces the one from Base, so a Derived no longer answers to Base's token.
class Derived : public Base {
public:
    IMPLEMENT_TYPE_AWARE(Derived)
};
class Unmarked : public Base {};
class Other : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(Other)
};
// Has only what TypeAware itself provides, so even a cast to its own class gives null.
class NoOverride : public TypeAware {};

// Differs from dynamic_cast, which would find the Base inside a Derived. Code that wants to accept
// a whole family has to ask for each class in turn.
TEST(TypeAwareTest, AnswersOnlyForItsOwnClass) {
    Derived d;
    Base b;
    Unmarked u;
    Other o;
    NoOverride n;
    EXPECT_EQ(DynamicCast<Derived>(&d), &d);
    EXPECT_EQ(DynamicCast<Base>(&d), nullptr);  // never for a base
    EXPECT_EQ(DynamicCast<Other>(&d), nullptr);
    EXPECT_EQ(DynamicCast<Base>(&b), &b);
    EXPECT_EQ(DynamicCast<Derived>(&b), nullptr);
    EXPECT_EQ(DynamicCast<Base>(&u), static_cast<Base*>(&u));  // nearest base with an override
    EXPECT_EQ(DynamicCast<Unmarked>(&u), nullptr);
    EXPECT_EQ(DynamicCast<Other>(&o), &o);
    EXPECT_EQ(DynamicCast<NoOverride>(&n), nullptr);
    // A token is told by its address, so the address of an unrelated static matches no class.
    static const char notACookie = 0;
    EXPECT_EQ(d.CastTo(&notACookie), nullptr);
    EXPECT_EQ(DynamicCast<Derived>(static_cast<TypeAware*>(nullptr)), nullptr);
    const TypeAware* asConst = &d;
    EXPECT_EQ(DynamicCast<Derived>(asConst), &d);
}

// Unmarked has a token of its own although it has no override. The CastTo it inherits compares
// with Base's token, which is why a cast to Unmarked fails in the test above.
TEST(TypeAwareTest, TokensAreDistinct) {
    EXPECT_NE(TypeCookie<Base>(), TypeCookie<Derived>());
    EXPECT_NE(TypeCookie<Derived>(), TypeCookie<Unmarked>());
    EXPECT_EQ(TypeCookie<Base>(), TypeCookie<Base>());
}

// Reading by name cannot tell a missing attribute from an empty one; only Has can. The size is
// checked after the reads because operator[] of a std::map would have inserted "absent".
TEST(AttributesTest, MissingAndEmptyBothReadEmpty) {
    Attributes a;
    a.emplace(iWideString(L"empty"), iWideString());
    a.emplace(iWideString(L"name"), iWideString(L"value"));
    EXPECT_EQ(a[iWideString(L"absent")].ToStd(), L"");
    EXPECT_EQ(a[iWideString(L"empty")].ToStd(), L"");
    EXPECT_EQ(a[iWideString(L"name")].ToStd(), L"value");
    EXPECT_TRUE(a.Has(iWideString(L"empty")));
    EXPECT_FALSE(a.Has(iWideString(L"absent")));
    EXPECT_EQ(a.size(), 2u);  // reading never inserts
}

TEST(AttributesTest, LongValuesComeBackCut) {
    Attributes a;
    a.emplace(iWideString(L"v"), iWideString(std::wstring(3000, L'q')));
    EXPECT_EQ(a[iWideString(L"v")].ToStd(), std::wstring(2047, L'q'));
}

// The list names order twice and the first value, z, stays. The refused insert likewise leaves
// first at 1, and alpha, though added last, is walked first.
TEST(AttributesTest, BuiltInCodeKeepTheFirstOfEqualNamesInNameOrder) {
    Attributes a{{L"order", L"z"}, {L"first", L"1"}, {L"order", L"again"}};
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(a[L"order"].ToStd(), L"z");
    const auto [at, added] = a.emplace(L"alpha", L"2");
    EXPECT_TRUE(added);
    EXPECT_EQ(at->first.ToStd(), L"alpha");
    EXPECT_FALSE(a.insert({iWideString(L"first"), iWideString(L"other")}).second);
    std::vector<std::wstring> names;
    for (const auto& [name, value] : a) names.push_back(name.ToStd() + L"=" + value.ToStd());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"alpha=2", L"first=1", L"order=z"}));
    EXPECT_NE(a.find(iWideString(L"first")), a.end());
    EXPECT_EQ(a.find(iWideString(L"missing")), a.end());
    EXPECT_EQ(a.count(iWideString(L"alpha")), 1u);
    EXPECT_TRUE(a.contains(iWideString(L"order")));
    // Every way of naming an attribute finds the same value.
    EXPECT_EQ(a[std::wstring(L"first")], a[iWideString(L"first")]);
    EXPECT_EQ(a[std::wstring_view(L"first")].ToStd(), L"1");
    EXPECT_TRUE(a.Has(std::wstring(L"alpha")));
    Attributes moved = std::move(a);
    EXPECT_EQ(moved.size(), 3u);
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

// The reader hands a view of the parsed document; a copy taken during the event owns
// what it holds and outlives the document.
TEST(AttributesTest, AViewOfTheDocumentReadsLikeAMapAndCopiesOwn) {
    // The strings live in local variables so that their contents can be overwritten later, while
    // the array holds only pointers into them.
    std::string name1 = "k", value1 = "first", name2 = "\xC3\xA9t\xC3\xA9", value2 = "summer", name3 = "k",
                value3 = "second", name4 = "e", value4 = "";
    const char* pairs[] = {name1.c_str(),  value1.c_str(), name2.c_str(),  value2.c_str(), name3.c_str(),
                           value3.c_str(), name4.c_str(),  value4.c_str(), nullptr,        nullptr};
    Attributes copy;
    {
        const Attributes view(pairs);
        EXPECT_EQ(view[L"k"].ToStd(), L"first");
        EXPECT_EQ(view[L"\u00E9t\u00E9"].ToStd(), L"summer");
        EXPECT_TRUE(view.Has(L"e"));
        EXPECT_EQ(view[L"e"].ToStd(), L"");
        EXPECT_FALSE(view.Has(L"x"));
        EXPECT_FALSE(view.empty());
        // Assignment and copy construction are both tried while the view is alive. Four pairs with
        // a repeated k make three entries.
        copy = view;
        const Attributes second(view);
        EXPECT_EQ(second.size(), 3u);
        EXPECT_EQ(view.size(), 3u);  // the first of the two "k"
    }
    // The view is out of scope by now. A copy that still pointed into these strings would read
    // "gone!" instead of its values.
    name1.assign("gone!");
    value1.assign("gone!");
    value2.assign("gone!");
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[L"k"].ToStd(), L"first");
    EXPECT_EQ(copy[L"\u00E9t\u00E9"].ToStd(), L"summer");
    const char* none[] = {nullptr, nullptr};
    EXPECT_TRUE(Attributes(none).empty());
    EXPECT_EQ(Attributes(none).size(), 0u);
}

// A view answers for every name as its owned copy does: names that share a first
// letter, or its value modulo 64 ('!' and 'a'), names starting outside ASCII, empty
// names and names missing from elements of every size.
TEST(AttributesTest, AViewFindsWhatItsCopyFinds) {
    const std::vector<std::vector<std::string>> elements = {
        {},
        {"x"},
        {"Type", "Count", "Disposition", "JoinVal", "x", "y"},
        {"a", "!b", "A"},
        {"\xC3\xA9t\xC3\xA9", "T"},
        {"OkRewBehaviour", "OKRewardMessage"},
        // A sequence whose low 16 bits are 'A' reads as "A", the first of the two.
        {"x", "\xF0\x90\x81\x81", "A"},
        // More names than a view indexes.
        {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "nA", "nB", "nC", "nD", "nE", "nF", "nG", "x",
         "A"},
    };
    // The probes include names cut short, names with a letter too many and names differing only in
    // case. '!' is 33 and 'a' is 97, which leave the same remainder modulo 64, so "!b" and "a"
    // must still be told apart.
    const std::vector<std::wstring> probes = {
        L"x",   L"y", L"Type", L"Typ", L"Types",          L"Count",         L"C", L"a", L"!b", L"!", L"A", L"b",
        L"été", L"é", L"T",    L"",    L"OKRewBehaviour", L"OkRewBehaviour"};
    for (const std::vector<std::string>& names : elements) {
        std::vector<std::string> values;
        // Numbered values show which entry was hit: for the element holding the four-byte
        // sequence, probe "A" must give v1 and not v2. This loop has to finish before pointers are
        // taken, because a growing vector may move its strings.
        for (size_t i = 0; i < names.size(); ++i) values.push_back("v" + std::to_string(i));
        std::vector<const char*> pairs;
        for (size_t i = 0; i < names.size(); ++i) {
            pairs.push_back(names[i].c_str());
            pairs.push_back(values[i].c_str());
        }
        pairs.push_back(nullptr);
        pairs.push_back(nullptr);
        const Attributes view(pairs.data());
        const Attributes owned(pairs.data());
        // Less-or-equal, because names that read alike collapse into one entry. Asking owned for
        // its size, and not view, is what keeps the two in different forms for the probes.
        ASSERT_LE(owned.size(), names.size());  // which turns it into entries of its own
        for (const std::wstring& probe : probes) {
            const std::string what = std::to_string(names.size()) + " names, probe " + iWideString(probe).toUTF().Std();
            EXPECT_EQ(view.Has(probe.c_str()), owned.Has(probe.c_str())) << what;
            EXPECT_EQ(view.Has(std::wstring_view(probe)), owned.Has(std::wstring_view(probe))) << what;
            EXPECT_EQ(view[probe.c_str()].ToStd(), owned[probe.c_str()].ToStd()) << what;
            EXPECT_EQ(view[std::wstring_view(probe)].ToStd(), owned[std::wstring_view(probe)].ToStd()) << what;
        }
    }
}

TEST(AttributesTest, ADocumentValueComesBackCutLikeAnyOther) {
    const std::string name = "v", value(3000, 'q');
    const char* pairs[] = {name.c_str(), value.c_str(), nullptr, nullptr};
    EXPECT_EQ(Attributes(pairs)[L"v"].ToStd(), std::wstring(2047, L'q'));
}

// With no sounds there is nothing to choose from, so the state must still be 77 afterwards.
TEST(AudioArrayTest, EmptyGivesEmptyWithoutADraw) {
    SeededRandom seeded(1, 77);
    AudioArray<iWideString> sounds;
    EXPECT_EQ(sounds.getRandom().ToStd(), L"");
    EXPECT_EQ(gRand.State(), 77u);
}

// A single sound still costs a draw, and it comes from the sound generator; the game generator
// stays at 5.
TEST(AudioArrayTest, PicksWithTheSoundGenerator) {
    SeededRandom seeded(5, 1);
    AudioArray<iWideString> one;
    one.push(iWideString(L"only"));
    EXPECT_EQ(one.getRandom().ToStd(), L"only");
    EXPECT_NE(gRand.State(), 1u);
    EXPECT_EQ(GameRand().State(), 5u);

    // Puts the sequence back to its start, since the pick above already used its first number. The
    // remainders by 3 are then 41 to 2, 18467 to 2 and 6334 to 1.
    gRand.SetState(1);
    AudioArray<iWideString> three;
    for (const wchar_t* n : {L"a", L"b", L"c"}) three.push(iWideString(n));
    // Draws 41, 18467, 6334 give indexes 2, 2, 1.
    EXPECT_EQ(three.getRandom().ToStd(), L"c");
    EXPECT_EQ(three.getRandom().ToStd(), L"c");
    EXPECT_EQ(three.getRandom().ToStd(), L"b");
}

}  // namespace
