/*
 * Runs LoadTask_XML with a fake reader, once succeeding and once failing, and checks the logged
 * line, the path handed over and the result that Succeeded() reports afterwards.
 */
#include <gtest/gtest.h>

#include "game/LoadTask.h"
#include "support/LogCapture.h"

namespace {

// A free function has no object to keep the path in, hence the global.
iWideString gSeenPath;
bool FakeLoad(const iWideString& path) {
    gSeenPath = path;
    return path == iWideString(L"xml/good.xml");
}

TEST(LoadTaskXml, LogsThenCallsItsLoadFunction) {
    testing_support::LogCapture log;
    LoadTask_XML good(iWideString(L"xml/good.xml"), &FakeLoad);
    good.execute();
    EXPECT_TRUE(good.Succeeded());
    EXPECT_EQ(gSeenPath.ToStd(), L"xml/good.xml");
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].message, "Loading xml file: xml/good.xml");
    EXPECT_EQ(log.Records()[0].group, "vd");
    EXPECT_EQ(log.Records()[0].level, 72);

    LoadTask_XML bad(iWideString(L"xml/bad.xml"), &FakeLoad);
    bad.execute();
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_EQ(gSeenPath.ToStd(), L"xml/bad.xml");
}

}  // namespace
