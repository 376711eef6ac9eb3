/*
 * Checks the order in which FileUtils looks through its resource roots, and how an environment
 * variable overrides the generated root. FileUtils is a single instance shared by the process, so
 * the fixture resets it around each test and makes a temporary folder its data folder. The search
 * test writes the same file name into the roots from the last to the first, so each new copy must
 * win over the one found before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/FileUtils.h"
#include "support/TempDir.h"

namespace {

using platform::FileUtils;

class ResourceRoots : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::Instance().Reset();
        FileUtils::Instance().SetResourceRoot(data.Path().string());
    }
    // The variable belongs to the whole process, so one left set would reach the tests that run
    // later.
    void TearDown() override {
        FileUtils::Instance().Reset();
        ::unsetenv("VENDARIA_GENERATED");
    }
    testing_support::TempDir data, first, second;
};

TEST_F(ResourceRoots, TheDataFolderComesFirstThenTheExtraRootsInTheirOrder) {
    FileUtils& files = FileUtils::Instance();
    files.AddResourceRoot(first.Path().string());
    files.AddResourceRoot(second.Path().string());
    files.AddResourceRoot(first.Path().string());  // once is enough
    ASSERT_EQ(files.ExtraResourceRoots().size(), 2u);

    const std::string inSecond = second.Write("sprites/a.plist", "x");
    EXPECT_EQ(files.FullPathForFilename("sprites/a.plist"), inSecond);
    const std::string inFirst = first.Write("sprites/a.plist", "x");
    EXPECT_EQ(files.FullPathForFilename("sprites/a.plist"), inFirst);
    const std::string inData = data.Write("sprites/a.plist", "x");
    EXPECT_EQ(files.FullPathForFilename("sprites/a.plist"), inData);

    // Found nowhere: the data folder's candidate, as without extra roots.
    EXPECT_EQ(files.FullPathForFilename("sprites/none.plist"), data.File("sprites/none.plist"));
    std::vector<char> bytes;
    EXPECT_TRUE(files.ReadWholeFile("sprites/a.plist", bytes));

    files.Reset();
    EXPECT_TRUE(files.ExtraResourceRoots().empty());
}

TEST_F(ResourceRoots, TheGeneratedRootCanBeMovedByTheEnvironment) {
    ::unsetenv("VENDARIA_GENERATED");
    EXPECT_EQ(FileUtils::GeneratedRoot("/build/generated"), "/build/generated");
    ::setenv("VENDARIA_GENERATED", "/elsewhere/art", 1);
    EXPECT_EQ(FileUtils::GeneratedRoot("/build/generated"), "/elsewhere/art");
    ::setenv("VENDARIA_GENERATED", "", 1);
    // An empty value counts as no value: the path passed in is returned.
    EXPECT_EQ(FileUtils::GeneratedRoot("/build/generated"), "/build/generated");
}

}  // namespace
