/*
 * Checks that PropertyListDocument gives the same elements, faults and offsets as pugixml does for
 * the same file. Each spelling is written to a temporary file and read twice, once through Load
 * and once through Reference, and both trees are flattened to lines of text so that they can be
 * compared directly. The table also says for each spelling whether the document may read it
 * without pugixml, so a change in that choice fails even when the results agree. Two further tests
 * cover a missing file and the lookup of a child by name.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/engine/PropertyList.h"
#include "support/TempDir.h"

namespace {

using engine::PropertyListDocument;

// The elements as a line each, depth-first: indentation, name, "=" and the text.
void Describe(const PropertyListDocument& doc, int element, int depth, std::vector<std::string>& out) {
    // Elements are reached by index: firstChild goes one level down, nextSibling goes along it,
    // and kNone ends the chain.
    for (int child = doc.At(element).firstChild; child != PropertyListDocument::kNone;
         child = doc.At(child).nextSibling) {
        // For example, <plist><a>1</a></plist> gives "plist=" and then "  a=1".
        out.push_back(std::string(2 * depth, ' ') + std::string(doc.At(child).name) + "=" +
                      std::string(doc.At(child).text));
        Describe(doc, child, depth + 1, out);
    }
}

// The same from pugixml's own document, read as the cache read atlases before.
void Describe(const pugi::xml_node& node, int depth, std::vector<std::string>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Declarations, comments, document types and text are nodes of their own in pugixml; only
        // elements get a line, as in the other walk.
        if (child.type() != pugi::node_element) continue;
        // The text is that of the first text or CDATA node directly inside the element, so
        // "mixed<b/>content" counts as "mixed".
        out.push_back(std::string(2 * depth, ' ') + child.name() + "=" + child.text().get());
        Describe(child, depth + 1, out);
    }
}

// One outcome in a form both readers can fill. The elements stay empty when loading fails, and
// byPugixml is set by Load alone.
struct Read {
    bool loaded = false;
    bool byPugixml = false;
    std::vector<std::string> elements;
    std::string fault;
    long offset = -1;
};

Read Load(const std::string& path) {
    PropertyListDocument doc;
    Read read;
    read.loaded = doc.Load(path, read.fault, read.offset);
    read.byPugixml = doc.ReadByPugixml();
    // The lines are copies, so they remain valid after the document goes at the end of this
    // function.
    if (read.loaded) Describe(doc, PropertyListDocument::kDocument, 0, read.elements);
    return read;
}

Read Reference(const std::string& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    Read read;
    read.loaded = static_cast<bool>(parsed);
    if (read.loaded) {
        // On success the fault stays empty and the offset stays -1. The comparison of faults
        // therefore also demands that a successful Load leaves no fault text behind.
        Describe(doc, 0, read.elements);
    } else {
        read.fault = parsed.description();
        read.offset = static_cast<long>(parsed.offset);
    }
    return read;
}

struct Spelling {
    const char* what;
    std::string xml;
    bool scanned;  // read without pugixml
};

class PropertyListSpellings : public testing::TestWithParam<Spelling> {};

TEST_P(PropertyListSpellings, ReadAsPugixmlReadsThem) {
    const Spelling& c = GetParam();
    testing_support::TempDir dir;
    const std::string path = dir.Write("list.plist", c.xml);
    const Read read = Load(path);
    const Read reference = Reference(path);
    // Stops here on a difference, since the elements and faults of one success and one failure say
    // nothing useful side by side.
    ASSERT_EQ(read.loaded, reference.loaded) << read.fault;
    EXPECT_EQ(read.elements, reference.elements);
    EXPECT_EQ(read.fault, reference.fault);
    // The reference has a real offset only after a failure.
    if (!read.loaded) {
        EXPECT_EQ(read.offset, reference.offset);
    }
    // Spellings that fail to load are marked as not scanned too, so malformed input must also end
    // up with pugixml, whose fault and offset are then the ones reported.
    EXPECT_EQ(read.byPugixml, !c.scanned);
}

const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The body has to be a string literal, because it is joined to its neighbours by adjacency. The
// result is a std::string, so a case can append to it, as the one with the NUL byte does.
#define PLIST(body) std::string(kHeader).append("<plist version=\"1.0\">\n" body "\n</plist>\n")

// The cases below pick these texts by position, so a new one belongs at the end; one put in the
// middle would shift every later case onto the wrong text.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        PLIST("<dict>\n  <key>frames</key>\n  <dict>\n    <key>a</key>\n    <string>{{1,2},{3,4}}</string>\n  "
              "</dict>\n</dict>"),
        PLIST("<dict><key>x</key><true/><key>y</key><false /><key>e</key><string></string><key>b</key><string>  "
              "</string></dict>"),
        PLIST("<dict >\t<key\n>a > b ]]></key\t><string attr = 'x>y' other=\"1\">  spaced text  </string ></dict>"),
        PLIST("<dict><key>k</key><array><dict/><array></array><integer>-5</integer></array></dict>"),
        "<plist><dict/></plist>",
        "\n  <?xml version=\"1.0\"?><plist><dict/></plist>",
        PLIST("<!-- a comment --><dict/>"),
        PLIST("<dict><key><![CDATA[<cdata>]]></key><string>a</string></dict>"),
        PLIST("<dict><key>&lt;entity&gt;</key><string>&#65;</string></dict>"),
        PLIST("<dict>\r\n<key>crlf</key>\r\n<string>line\rend</string></dict>"),
        "\xEF\xBB\xBF" + PLIST("<dict><key>bom</key></dict>"),
        PLIST("<dict><key>caf\xC3\xA9</key><string>\xE2\x82\xAC</string></dict>"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>caf\xE9</key></dict></plist>",
        PLIST("<dict><key>mixed<b/>content</key></dict>"),
        PLIST("<dict>text beside<key>k</key></dict>"),
        PLIST("<dict><?pi inside?><key>k</key></dict>"),
        "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><dict/></plist>",
        "<!DOCTYPE plist SYSTEM \"a>b\"><plist><dict><key>q</key></dict></plist>",
        "<plist><dict/></plist><plist><array/></plist>",
        "<plist/>\ntrailing words",
        PLIST("<dict><key>nul</key></dict>").append(1, '\0').append("after"),
        PLIST("<dict><key>unclosed</key>"),
        PLIST("<dict><key>wrong end</string></dict>"),
        PLIST("<dict><key attr=\"no end>k</key></dict>"),
        "",
        "not xml at all",
        "<1plist/>",
        PLIST("<dict><key>\x0b</key><string>\x0c</string></dict>"),
    };
    return texts;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyListSpellings,
    testing::Values(
        Spelling{"packer layout", Texts()[0], true}, Spelling{"empty elements and blank texts", Texts()[1], true},
        Spelling{"blanks in tags, attributes, '>' in texts", Texts()[2], true}, Spelling{"nesting", Texts()[3], true},
        Spelling{"no prolog", Texts()[4], true}, Spelling{"declaration after blanks", Texts()[5], false},
        Spelling{"comment", Texts()[6], false}, Spelling{"CDATA", Texts()[7], false},
        Spelling{"references", Texts()[8], false}, Spelling{"carriage returns", Texts()[9], false},
        Spelling{"byte-order mark", Texts()[10], false}, Spelling{"UTF-8 beyond ASCII", Texts()[11], false},
        Spelling{"declared Latin-1", Texts()[12], false}, Spelling{"mixed content", Texts()[13], false},
        Spelling{"text before a child", Texts()[14], false}, Spelling{"processing instruction", Texts()[15], false},
        Spelling{"internal subset", Texts()[16], false}, Spelling{"quoted '>' in the document type", Texts()[17], true},
        Spelling{"two top-level elements", Texts()[18], false}, Spelling{"text after the root", Texts()[19], false},
        Spelling{"NUL byte", Texts()[20], false}, Spelling{"unclosed element", Texts()[21], false},
        Spelling{"mismatched end", Texts()[22], false}, Spelling{"unterminated attribute", Texts()[23], false},
        Spelling{"empty file", Texts()[24], false}, Spelling{"no markup", Texts()[25], false},
        Spelling{"bad name", Texts()[26], false},
        // Vertical tabs and form feeds are no blanks to pugixml.
        Spelling{"control characters", Texts()[27], true}),
    [](const testing::TestParamInfo<Spelling>& info) {
        // Test names may hold only letters, digits and underscores, so "byte-order mark" becomes
        // "byte_order_mark". Two descriptions that differ only in punctuation would collide.
        std::string name;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may have.
        for (const char* c = info.param.what; *c; ++c)
            name += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
        return name;
    });

TEST(PropertyListDocument, AMissingFileIsRefusedAsPugixmlRefusesIt) {
    testing_support::TempDir dir;
    const std::string path = dir.File("absent.plist");
    const Read read = Load(path);
    const Read reference = Reference(path);
    EXPECT_FALSE(read.loaded);
    // Only the fault text is compared here, not the offset.
    EXPECT_EQ(read.fault, reference.fault);
}

TEST(PropertyListDocument, ChildFindsTheFirstElementOfAName) {
    testing_support::TempDir dir;
    const std::string path = dir.Write("list.plist", "<plist><a>1</a><b>2</b><a>3</a></plist>");
    PropertyListDocument doc;
    std::string fault;
    long offset = 0;
    ASSERT_TRUE(doc.Load(path, fault, offset));
    const int plist = doc.Child(PropertyListDocument::kDocument, "plist");
    ASSERT_NE(plist, PropertyListDocument::kNone);
    // The list holds two elements named "a", with the texts 1 and 3; the earlier one wins.
    EXPECT_EQ(doc.At(doc.Child(plist, "a")).text, "1");
    EXPECT_EQ(doc.At(doc.Child(plist, "b")).text, "2");
    EXPECT_EQ(doc.Child(plist, "c"), PropertyListDocument::kNone);
    // The search covers direct children only: "a" exists, but one level further down, under plist.
    EXPECT_EQ(doc.Child(PropertyListDocument::kDocument, "a"), PropertyListDocument::kNone);
}

}  // namespace
