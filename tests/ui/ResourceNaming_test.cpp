// Layout file names for the running device: every combination of the idiom, the
// orientation and the suffix flags, on both idioms and in both orientations (a square
// window counts as landscape).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Director.h"
#include "support/EngineReset.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"
#include "ui/ResourceNaming.h"

namespace {

// The names depend on the global device and on the Director's design size, so the engine is reset
// on both sides of a test and the device manager after it. No test then sees the device or window
// of the one before.
class ResourceNaming : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ResetEngine(); }
    void TearDown() override {
        testing_support::ResetEngine();
        gDeviceMgr.Reset();
    }
    // A large-screen (1920 x 1080, 160 dpi) or phone (800 x 480) device.
    static void Device(bool large) {
        // Holds the log for as long as the probe runs; the capture ends when the function returns.
        testing_support::LogCapture quiet;
        if (large)
            testing_support::ProbeFakeDevice(1920, 1080, 4096);
        else
            testing_support::ProbeFakeDevice(800, 480, 4096);
    }
    // Orientation comes from this size and not from the device's own: the large device is 1920 x
    // 1080, yet with a window of 768 x 1024 its layouts are the "v" ones.
    static void Window(float width, float height) {
        engine::Director::Instance().SetDesignSize(engine::Size{width, height});
    }
    static std::string Name(const wchar_t* base, bool byIdiom, bool byOrientation, bool withSuffixes) {
        return constructLayoutName(base, byIdiom, byOrientation, withSuffixes).toUTF().Std();
    }
};

TEST_F(ResourceNaming, TheDevicesOwnVariantsMakeEveryLayoutPath) {
    struct Case {
        bool large;
        float width;
        float height;
        bool byIdiom;
        bool byOrientation;
        bool withSuffixes;
        const char* expected;
    };
    // A path is layouts/<idiom or all>/<v, h or any>/<base>, then the suffixes and .xml. A suffix
    // needs both its own flag and withSuffixes, and the orientation comes before the idiom. A
    // phone at 480 x 800 with all three flags gives iphone/v and "-v-iphone"; without byIdiom it
    // gives all/v and "-v" alone.
    const Case cases[] = {
        // A dialog: by idiom, with suffixes.
        {true, 1024, 768, true, false, true, "layouts/pc/any/dialog/dialog-yes-no-pc.xml"},
        {false, 768, 1024, true, false, true, "layouts/iphone/any/dialog/dialog-yes-no-iphone.xml"},
        // A full screen: by idiom and orientation, with suffixes.
        {false, 480, 800, true, true, true, "layouts/iphone/v/dialog/dialog-yes-no-v-iphone.xml"},
        {false, 800, 480, true, true, true, "layouts/iphone/h/dialog/dialog-yes-no-h-iphone.xml"},
        {true, 768, 1024, true, true, true, "layouts/pc/v/dialog/dialog-yes-no-v-pc.xml"},
        {true, 1024, 768, true, true, true, "layouts/pc/h/dialog/dialog-yes-no-h-pc.xml"},
        {true, 600, 600, true, true, true, "layouts/pc/h/dialog/dialog-yes-no-h-pc.xml"},
        // Shared layouts: neither, and no suffix even when asked for.
        {true, 768, 1024, false, false, true, "layouts/all/any/dialog/dialog-yes-no.xml"},
        {false, 1024, 768, false, false, false, "layouts/all/any/dialog/dialog-yes-no.xml"},
        // The remaining combinations.
        {false, 480, 800, false, true, true, "layouts/all/v/dialog/dialog-yes-no-v.xml"},
        {true, 800, 480, false, true, false, "layouts/all/h/dialog/dialog-yes-no.xml"},
        {true, 800, 480, true, false, false, "layouts/pc/any/dialog/dialog-yes-no.xml"},
        {false, 480, 800, true, true, false, "layouts/iphone/v/dialog/dialog-yes-no.xml"},
    };
    // Device and window are both set again for each case, so the cases can be reordered or
    // extended without one leaning on the one before.
    for (const Case& c : cases) {
        Device(c.large);
        Window(c.width, c.height);
        // Name() returns a std::string, so the comparison with the char pointer in the table is by
        // content.
        EXPECT_EQ(Name(L"dialog/dialog-yes-no", c.byIdiom, c.byOrientation, c.withSuffixes), c.expected)
            << (c.large ? "large " : "phone ") << c.width << "x" << c.height << " idiom " << c.byIdiom
            << " orientation " << c.byOrientation << " suffixes " << c.withSuffixes;
    }
}

// On the phone only the exact name "sprites/ipad" turns into "sprites/iphone"; "sprites/ipad2"
// keeps its name, so a match on the beginning of the name would break it. The second argument asks
// for "-hd", which goes before the extension. The splash screen takes it for its texture but not
// for its sheet.
TEST_F(ResourceNaming, SpriteSheetsAndTexturesTakeTheirVariantsFromTheDevice) {
    gTextureMgr.Reset();
    gTextureMgr.RegisterTexture(L"sprites/splashscreen", false);
    Device(false);
    EXPECT_EQ(constructPlistName(L"sprites/ipad", false).toUTF().Std(), "sprites/iphone.plist");
    EXPECT_EQ(constructPlistName(L"sprites/ipad2", false).toUTF().Std(), "sprites/ipad2.plist");
    EXPECT_EQ(constructPlistName(L"sprites/ipad", true).toUTF().Std(), "sprites/iphone-hd.plist");
    EXPECT_EQ(constructPlistName(L"sprites/splashscreen", true).toUTF().Std(), "sprites/splashscreen.plist");
    EXPECT_EQ(constructTextureName(L"sprites/splashscreen", true).toUTF().Std(), "sprites/splashscreen-hd.png");
    // The same sheet name asked for again on the large device now stays "ipad", so the answer has
    // to follow the current device and cannot be kept from the first call.
    Device(true);
    EXPECT_EQ(constructPlistName(L"sprites/ipad", false).toUTF().Std(), "sprites/ipad.plist");
    EXPECT_EQ(constructTextureName(L"sprites/castlescreen", false).toUTF().Std(), "sprites/castlescreen.png");
    // The registration above sits in a global manager, so it is dropped before another test runs.
    gTextureMgr.Reset();
}

}  // namespace
