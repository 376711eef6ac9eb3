// Every atlas list generated into the build tree and bundled under data/ reads to the
// same elements through the atlas reader's own scanner as through pugixml, without
// falling back: the start-up reads them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/engine/PropertyList.h"

namespace {

using engine::PropertyListDocument;

// One line per element, depth-first: indentation, name, "=" and its first text.
void Describe(const PropertyListDocument& doc, int element, int depth, std::vector<std::string>& out) {
    // Children hang off the first child and chain through nextSibling until kNone. The starting
    // element is not listed itself, so a call from kDocument begins with the root element, as the
    // pugixml walk does.
    for (int child = doc.At(element).firstChild; child != PropertyListDocument::kNone;
         child = doc.At(child).nextSibling) {
        out.push_back(std::string(2 * depth, ' ') + std::string(doc.At(child).name) + "=" +
                      std::string(doc.At(child).text));
        Describe(doc, child, depth + 1, out);
    }
}

void Describe(const pugi::xml_node& node, int depth, std::vector<std::string>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // pugixml hands out text as nodes of its own. Without this skip the text would appear as
        // extra lines that the scanner's list of elements does not have.
        if (child.type() != pugi::node_element) continue;
        // text().get() gives an empty string when there is no text, so the two formats agree:
        // <dict><key>frames</key></dict> becomes "dict=" and then "  key=frames".
        out.push_back(std::string(2 * depth, ' ') + child.name() + "=" + child.text().get());
        Describe(child, depth + 1, out);
    }
}

std::vector<std::string> AtlasLists() {
    std::vector<std::string> lists;
    for (const char* root : {VD_GENERATED_DIR, VD_BUNDLED_DATA_DIR}) {
        std::error_code ec;
        // A root that is missing is passed over, so a list found under either one is enough.
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".plist") lists.push_back(entry.path().string());
    }
    return lists;
}

TEST(BundledAtlases, ScannedToTheElementsPugixmlReads) {
    const std::vector<std::string> lists = AtlasLists();
    // With no list found the loop below would pass without comparing anything.
    ASSERT_FALSE(lists.empty()) << "no atlas lists under " << VD_GENERATED_DIR;
    for (const std::string& path : lists) {
        PropertyListDocument doc;
        std::string fault;
        long offset = 0;
        ASSERT_TRUE(doc.Load(path, fault, offset)) << path << ": " << fault;
        // A document that fell back to pugixml would be compared with pugixml's own reading and
        // prove nothing about the scanner.
        EXPECT_FALSE(doc.ReadByPugixml()) << path;
        std::vector<std::string> scanned;
        Describe(doc, PropertyListDocument::kDocument, 0, scanned);

        pugi::xml_document reference;
        ASSERT_TRUE(reference.load_file(path.c_str())) << path;
        std::vector<std::string> expected;
        Describe(reference, 0, expected);
        // Two empty descriptions would be equal as well, so the reference must hold at least four
        // elements.
        EXPECT_GT(expected.size(), 3u) << path;
        EXPECT_EQ(scanned, expected) << path;
    }
}

}  // namespace
