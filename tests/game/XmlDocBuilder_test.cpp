/*
 * Drives XmlDocBuilder through nested StartElement and EndElement calls and compares the text or
 * file it produces with expected bytes, with what pugixml reads back and with the findings of
 * xmllint. Misuse is judged by two things together: the messages captured from the log and the
 * document that remains. The save tests check that a failed save keeps the old file and leaves no
 * stray one beside it. Two of them run the save in a child process, where rights and limits can be
 * cut without harming the test process.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MineralSet.h"
#include "game/XmlDocBuilder.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::CapturedRecord;
using testing_support::FixturePath;
using testing_support::InChild;
using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::XmllintProblems;

// The levels handed to Messages: a refused call or save is logged at 32, a replaced character at
// 40.
constexpr int kError = 32;
constexpr int kWarning = 40;
// Ends in a line feed, so it is also the complete text of a document without a root element.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string Serialized(const XmlDocBuilder& b) {
    std::string out;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(b.Serialize(out));
    return out;
}

// The messages logged at a level, in order.
std::vector<std::string> Messages(const LogCapture& log, int level) {
    std::vector<std::string> out;
    // Only the "vd" group is taken, so lines that other groups log do not upset the exact
    // comparisons.
    for (const CapturedRecord& r : log.Find(level, "vd")) out.push_back(r.message);
    return out;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so they are sorted to make the
    // comparison with a fixed list possible.
    std::sort(names.begin(), names.end());
    return names;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // compare cuts the length to what the text holds, so a text shorter than the prefix simply
    // compares unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size is checked first: for a text shorter than the suffix the unsigned subtraction would
    // wrap round, and compare would throw for a position past the end.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A document that uses every operation once, in the order a record writer would.
void BuildSample(XmlDocBuilder& b) {
    b.StartElement(L"Map");
    b.StartElement(L"MapHeader");
    b.AddAttribute(L"FileVersion", L"38");
    b.AddAttribute(L"MapSize", L"0");
    b.EndElement();
    b.StartElement(L"TextResources");
    b.StartElement(L"Text");
    b.AddAttribute(L"Key", L"Map name");
    b.StartElement(L"Translation");
    b.AddAttribute(L"Lang", L"EN");
    b.AddText(L"Fjord & \u00C6r\u00F8 <\u65E5\u672C>");
    b.EndElement();
    // Set after a child was written: still the enclosing element's attribute.
    b.AddAttribute(L"Tet", L"MAP_NAME");
    b.EndElement();
    b.EndElement();
    // No child is open here, so the comment becomes a child of Map, between TextResources and
    // MapDumpPrepared.
    b.AddComment(L"terrain follows");
    b.StartElement(L"MapDumpPrepared");
    const unsigned char cells[] = {0x34, 0x12, 0x05, 0x00};
    // The byte overload writes two hex digits a byte, here 34120500. The string overload used for
    // Notes writes its characters as they are.
    b.AddCData(cells, 4);
    b.EndElement();
    b.StartElement(L"Notes");
    b.AddCData(L"a < b && \"c\"");
    b.EndElement();
    // Closes Map, so the document is complete when this returns and a caller can save it at once.
    // A further element would be refused, as only one root is allowed.
    b.EndElement();
}

TEST(XmlDocBuilder, WritesTheIndentedUtf8FileOfItsDocument) {
    LogCapture log;
    TempDir dir;
    XmlDocBuilder b;
    BuildSample(b);
    const std::string path = dir.File("sample.hsx");
    ASSERT_TRUE(b.Save(iWideString(path)));
    EXPECT_EQ(ReadFile(path), ReadFile(FixturePath("xml_writer/sample.xml")));
    EXPECT_EQ(XmllintProblems(path), "");
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    // Nothing but the file is left in the folder.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"sample.hsx"});
}

TEST(XmlDocBuilder, ValuesComeBackExactlyThroughTheReader) {
    struct Case {
        const wchar_t* value;
        const char* utf8;
        // Left null when the section gives back the same text as the attribute does. Only the
        // value with carriage returns needs its own.
        const char* cdata = nullptr;  // when it reads back otherwise than utf8
    };
    const Case cases[] = {
        {L"", ""},
        {L"plain", "plain"},
        {L"&amp; < > \" ' ]]>", "&amp; < > \" ' ]]>"},
        // Readers turn every line end inside character data into a line feed.
        {L"tab\tline\nreturn\r", "tab\tline\nreturn\r", "tab\tline\nreturn\n"},
        {L"\u00E9\u00DF\u0416\u65E5\uFFFD", "\xC3\xA9\xC3\x9F\xD0\x96\xE6\x97\xA5\xEF\xBF\xBD"},
        {L"\U0001F600", "\xF0\x9F\x98\x80"},
        {L"  leading and trailing  ", "  leading and trailing  "},
    };
    XmlDocBuilder b;
    b.StartElement(L"Root");
    for (const Case& c : cases) {
        b.StartElement(L"Item");
        b.AddAttribute(L"Value", c.value);
        b.StartElement(L"Text");
        b.AddText(c.value);
        b.EndElement();
        b.StartElement(L"CData");
        b.AddCData(iWideString(c.value));
        b.EndElement();
        b.EndElement();
    }
    b.EndElement();

    TempDir dir;
    const std::string path = dir.File("values.xml");
    ASSERT_TRUE(b.Save(iWideString(path)));
    EXPECT_EQ(XmllintProblems(path), "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    // The items are walked in step with the cases. The ASSERT on the item stops at a missing one,
    // and the check after the loop catches one too many.
    pugi::xml_node item = doc.child("Root").child("Item");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        ASSERT_TRUE(item);
        // A reader turns raw tabs and line ends in an attribute into spaces, so getting them back
        // proves that they were written as character references.
        EXPECT_EQ(std::string(item.attribute("Value").value()), c.utf8);
        // The reader gives an empty string when there is no text node, so the empty value passes
        // whether or not an empty node was written.
        EXPECT_EQ(std::string(item.child("Text").text().get()), c.utf8);
        // A "]]>" inside the text is split over two sections by the writer.
        std::string cdata;
        for (pugi::xml_node n : item.child("CData").children()) {
            EXPECT_EQ(n.type(), pugi::node_cdata);
            cdata += n.value();
        }
        // Character references do not work inside a CDATA section, so the final carriage return
        // cannot be protected there and comes back as a line feed.
        EXPECT_EQ(cdata, c.cdata ? c.cdata : c.utf8);
        item = item.next_sibling("Item");
    }
    EXPECT_FALSE(item);
}

TEST(XmlDocBuilder, ByteCDataIsUpperCaseHexHighNibbleFirst) {
    struct Case {
        std::vector<unsigned char> bytes;
        const char* digits;  // null: no section at all
    };
    const Case cases[] = {
        {{0x0A, 0xF3}, "0AF3"},
        {{0x00, 0x7F, 0xFF}, "007FFF"},
        {{0x34, 0x12, 0x05, 0x00}, "34120500"},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits ? c.digits : "empty");
        XmlDocBuilder b;
        b.StartElement(L"Grid");
        // data() of an empty vector may be null, so the call has to cope with a null pointer when
        // the size is 0.
        b.AddCData(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        b.EndElement();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(Serialized(b).c_str()));
        const pugi::xml_node grid = doc.child("Grid");
        if (!c.digits) {
            EXPECT_FALSE(grid.first_child()) << "an empty byte block writes no section";
            continue;
        }
        ASSERT_EQ(grid.first_child().type(), pugi::node_cdata);
        EXPECT_EQ(std::string(grid.first_child().value()), c.digits);
        // All the digits stand in a single section, with no other node after it.
        EXPECT_FALSE(grid.first_child().next_sibling());
    }
}

TEST(XmlDocBuilder, ALargestMapDumpIsOneSectionOfEightDigitsACell) {
    // 65536 cells of 4 bytes make 262144 bytes, and two digits a byte give the 524288 digits
    // expected below.
    const uint32_t cells = 256 * 256;
    std::vector<unsigned char> bytes(cells * 4);
    // The cast keeps the low 8 bits. As 7 is odd, each run of 256 bytes takes every value once, so
    // all digit pairs occur. The first four bytes are 0, 7, 14 and 21, hence "00070E15".
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    XmlDocBuilder b;
    b.StartElement(L"MapDumpPrepared");
    b.AddCData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    b.EndElement();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Serialized(b).c_str()));
    const std::string digits = doc.child("MapDumpPrepared").first_child().value();
    ASSERT_EQ(digits.size(), 524288u);
    EXPECT_EQ(digits.substr(0, 8), "00070E15");
    // HexDigits is held to the same bytes, so the section must match it over the whole length and
    // not just in the first cell.
    EXPECT_EQ(digits, XmlBuilder::HexDigits(bytes.data(), bytes.size()));
}

TEST(XmlDocBuilder, AnEmptyBuilderWritesOnlyTheDeclaration) {
    TempDir dir;
    const std::string path = dir.File("empty.xml");
    XmlDocBuilder b;
    ASSERT_TRUE(b.Save(iWideString(path)));
    EXPECT_EQ(ReadFile(path), kDeclaration);

    // Clear forgets everything written before.
    BuildSample(b);
    // Clear leaves a builder that still serialises, to the bare declaration. After DropDoc, by
    // contrast, a save fails.
    b.Clear();
    EXPECT_EQ(Serialized(b), kDeclaration);
}

TEST(XmlDocBuilder, CallsWithNoElementOpenAreLoggedAndLeaveItUsable) {
    struct Case {
        const char* what;
        // Lambdas that capture nothing convert to plain function pointers, so each call can sit in
        // the table and run on a builder made for that round.
        void (*call)(XmlDocBuilder&);
        const char* message;
    };
    const Case cases[] = {
        {"end", [](XmlDocBuilder& b) { b.EndElement(); }, "No node to end"},
        {"attribute", [](XmlDocBuilder& b) { b.AddAttribute(L"a", L"1"); }, "xmlSetProp failed"},
        {"text", [](XmlDocBuilder& b) { b.AddText(L"t"); }, "xmlSetChild failed"},
        {"comment", [](XmlDocBuilder& b) { b.AddComment(L"c"); }, "xmlAddChild failed"},
        {"text cdata", [](XmlDocBuilder& b) { b.AddCData(iWideString(L"x")); }, "xmlAddChild failed"},
        {"byte cdata",
         [](XmlDocBuilder& b) {
             const unsigned char one = 1;
             b.AddCData(&one, 1);
         },
         "xmlAddChild failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // There are two ways to have no open element: before the root is started and after it has
        // been closed. Both must give the same message.
        for (bool rootClosed : {false, true}) {
            LogCapture log;
            XmlDocBuilder b;
            if (rootClosed) {
                b.StartElement(L"Root");
                b.EndElement();
            }
            c.call(b);
            EXPECT_EQ(Messages(log, kError), std::vector<std::string>{c.message});
            // Only a builder without a root can show that it is still usable by starting one. With
            // the root closed, a second would be refused.
            if (!rootClosed) {
                EXPECT_EQ(Serialized(b), kDeclaration);
                b.StartElement(L"Root");
                b.AddAttribute(L"a", L"1");
                b.EndElement();
            }
            // With the root closed the result is a bare <Root/>, which shows that the refused
            // attribute, text, comment or section did not slip into the closed element.
            EXPECT_EQ(Serialized(b), kDeclaration + "<Root" + (rootClosed ? "" : " a=\"1\"") + "/>\n");
        }
    }
}

TEST(XmlDocBuilder, AnElementAfterTheRootIsDroppedWithEverythingInIt) {
    LogCapture log;
    XmlDocBuilder b;
    b.StartElement(L"Map");
    b.AddAttribute(L"a", L"1");
    b.EndElement();
    b.EndElement();  // one end too many: the root stays
    b.StartElement(L"Second");
    b.AddAttribute(L"b", L"2");
    // Inside a dropped element nothing more is logged, but the nesting is still followed. Inner's
    // end must be matched with Inner and the next one with Second, otherwise there would be
    // another "No node to end" in the list.
    b.StartElement(L"Inner");
    b.AddText(L"lost");
    b.EndElement();
    b.EndElement();
    b.StartElement(L"Third");
    b.EndElement();
    EXPECT_EQ(Messages(log, kError),
              (std::vector<std::string>{
                  "No node to end",
                  "element \"Second\" dropped with its contents: the root element is already closed",
                  "element \"Third\" dropped with its contents: the root element is already closed",
              }));
    // Neither the extra end nor the dropped elements have changed the root that was already
    // written.
    EXPECT_EQ(Serialized(b), kDeclaration + "<Map a=\"1\"/>\n");
}

TEST(XmlDocBuilder, AnAttributeSetAgainKeepsItsPlace) {
    XmlDocBuilder b;
    b.StartElement(L"R");
    b.AddAttribute(L"a", L"1");
    b.AddAttribute(L"b", L"2");
    b.StartElement(L"C");
    b.EndElement();
    // C has been ended, so R is the open element again. The new value takes the place of the old
    // one, and a still stands before b.
    b.AddAttribute(L"a", L"3");
    b.EndElement();
    EXPECT_EQ(Serialized(b), kDeclaration + "<R a=\"3\" b=\"2\">\n  <C/>\n</R>\n");
}

TEST(XmlDocBuilder, AttributesStandAsTheLibraryWritesThem) {
    // Values repeated across elements and within one, escapes, characters outside
    // ASCII, an empty value, names of every kind of character a name may hold.
    XmlDocBuilder b;
    b.StartElement(L"Root");
    b.AddAttribute(L"x", L"7");
    b.AddAttribute(L"y", L"7");
    // Two equal items are written, so values and names repeat across elements as well as within
    // one.
    for (int i = 0; i < 2; ++i) {
        b.StartElement(L"Item");
        b.AddAttribute(L"x", L"7");
        b.AddAttribute(L"text", L"a&b <c> \"d\" 'e'\tf\ng\rh");
        b.AddAttribute(L"empty", L"");
        b.AddAttribute(L"Gr\u00F6\u00DFe", L"\u0416\u65E5");
        b.AddAttribute(L"a-b.c_9", L"x");
        b.AddAttribute(L"ns:name", L"x");
        // Replaces the 7 set first in this element. The root's own x stays 7.
        b.AddAttribute(L"x", L"8");
        b.EndElement();
    }
    b.EndElement();
    // Tab, line feed and carriage return become &#9;, &#10; and &#13;, while the apostrophe stays
    // as it is because the value stands in double quotes. The literal is broken before the "e" of
    // the third name, since an "e" right after \x9F would be read as one more hex digit.
    const std::string item =
        "  <Item x=\"8\" text=\"a&amp;b &lt;c&gt; &quot;d&quot; 'e'&#9;f&#10;g&#13;h\" empty=\"\" "
        "Gr\xC3\xB6\xC3\x9F"
        "e=\"\xD0\x96\xE6\x97\xA5\" a-b.c_9=\"x\" ns:name=\"x\"/>\n";
    EXPECT_EQ(Serialized(b), kDeclaration + "<Root x=\"7\" y=\"7\">\n" + item + item + "</Root>\n");
}

TEST(XmlDocBuilder, NamesThatAreNotXmlNamesAreDropped) {
    LogCapture log;
    XmlDocBuilder b;
    b.StartElement(L"Root");
    b.StartElement(L"");
    // Goes with the dropped element and gets no message of its own, so the list below holds three
    // messages and not four.
    b.AddAttribute(L"inside", L"dropped too");
    b.EndElement();
    b.StartElement(L"1st");
    b.EndElement();
    b.AddAttribute(L"two words", L"x");
    // Both dropped elements have been ended, so Root is open again and takes this attribute. A bad
    // attribute name costs only that attribute.
    b.AddAttribute(L"ok", L"y");
    b.EndElement();
    EXPECT_EQ(Messages(log, kError), (std::vector<std::string>{
                                         "element \"\" dropped with its contents: it is not an XML name",
                                         "element \"1st\" dropped with its contents: it is not an XML name",
                                         "attribute \"two words\" dropped: it is not an XML name",
                                     }));
    EXPECT_EQ(Serialized(b), kDeclaration + "<Root ok=\"y\"/>\n");
}

TEST(XmlDocBuilder, CharactersXmlCannotHoldAreWrittenAsQuestionMarks) {
    LogCapture log;
    XmlDocBuilder b;
    b.StartElement(L"Root");
    // The length of 8 is given because the text holds a null character, at which a plain literal
    // would end. The pieces are separate literals so that the "b" and "d" that follow are not read
    // as part of the hex escapes.
    b.AddAttribute(L"Value", iWideString(std::wstring(L"a\x01"
                                                      L"b\0c\xFFFF"
                                                      L"d\xD800",
                                                      8)));
    b.AddText(L"bell\x07");
    b.EndElement();
    // One warning is given for each value, naming only the first bad character: the attribute has
    // four, and U+0001 stands for them all. The message shows the text after the replacement.
    EXPECT_EQ(Messages(log, kWarning),
              (std::vector<std::string>{"character U+0001 cannot stand in an XML file, written as '?' in: a?b?c?d?",
                                        "character U+0007 cannot stand in an XML file, written as '?' in: bell?"}));
    TempDir dir;
    const std::string path = dir.File("controls.xml");
    ASSERT_TRUE(b.Save(iWideString(path)));
    EXPECT_EQ(XmllintProblems(path), "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    EXPECT_EQ(std::string(doc.child("Root").attribute("Value").value()), "a?b?c?d?");
    EXPECT_EQ(std::string(doc.child("Root").text().get()), "bell?");
}

TEST(XmlDocBuilder, AnotherEncodingIsNamedInTheDeclarationAndUsedForTheFile) {
    XmlDocBuilder b;
    // Called before the first element, so the whole document is built under the chosen encoding.
    b.InitNew("ISO-8859-1");
    b.StartElement(L"Root");
    b.AddAttribute(L"Name", L"caf\u00E9");
    b.EndElement();
    const std::string text = Serialized(b);
    // In ISO-8859-1 the é is the single byte E9. In UTF-8 it would be the two bytes C3 A9, which
    // would contradict the declaration.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<Root Name=\"caf\xE9\"/>\n");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
}

TEST(XmlDocBuilder, SavingReplacesTheOldFileAndKeepsTheDocument) {
    TempDir dir;
    const std::string path = dir.Write("save1.hsx", "old contents");
    XmlDocBuilder b;
    BuildSample(b);
    ASSERT_TRUE(b.Save(iWideString(path)));
    const std::string first = ReadFile(path);
    EXPECT_EQ(first, ReadFile(FixturePath("xml_writer/sample.xml")));
    // Saved again, the same document writes the same file.
    ASSERT_TRUE(b.Save(iWideString(path)));
    EXPECT_EQ(ReadFile(path), first);
    // The builder writes through a temporary file, and one left behind would show up here as a
    // second name.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"save1.hsx"});
}

TEST(XmlDocBuilder, ASaveThatCannotBeMadeLeavesTheOldFileAndReportsIt) {
    TempDir dir;
    const std::string old = "<?xml version=\"1.0\"?><Map/>\n";
    const std::string target = dir.Write("autosave.hsx", old);
    std::filesystem::create_directory(dir.Path() / "folder.hsx");
    // A file in the folder lets the test see afterwards that the refused save did not replace or
    // empty it.
    dir.Write("folder.hsx/inside", "x");
    struct Case {
        std::string path;
        const char* reason;  // the start of the logged reason
    };
    // In order: the parent folder does not exist, the parent is a file, the target is itself a
    // folder, and the name is empty.
    const Case cases[] = {
        {dir.File("missing/autosave.hsx"), "cannot create a temporary file"},
        {dir.File("autosave.hsx/below"), "cannot create a temporary file"},
        {dir.File("folder.hsx"), "not a regular file"},
        {dir.File(""), "no file name"},
    };
    XmlDocBuilder b;
    BuildSample(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_FALSE(b.Save(iWideString(c.path)));
        const std::vector<std::string> errors = Messages(log, kError);
        ASSERT_EQ(errors.size(), 1u);
        // Only the start of the reason is compared, so further detail after it does not matter.
        // The end of the message must still name the exact path asked for.
        EXPECT_TRUE(StartsWith(errors[0], std::string("XML file not written (") + c.reason)) << errors[0];
        EXPECT_TRUE(EndsWith(errors[0], "), the previous file is kept: " + c.path)) << errors[0];
    }
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(ReadFile(dir.File("folder.hsx/inside")), "x");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"autosave.hsx", "folder.hsx"}));

    // A builder whose document was dropped has nothing to save.
    LogCapture log;
    // The failure now comes before any file is touched, while the text is being made. It therefore
    // has a different message, although the target itself could be written.
    b.DropDoc();
    EXPECT_FALSE(b.Save(iWideString(target)));
    EXPECT_EQ(Messages(log, kError),
              std::vector<std::string>{"XML document could not be serialised, nothing written: " + target});
    EXPECT_EQ(ReadFile(target), old);
}

// What a failed save in a child reports: 0 refused with the one expected error
// logged, 1 written after all, 2 refused with other log lines, 3 not set up.
int FailedSave(const XmlDocBuilder& b, const std::string& path, const std::string& reason) {
    // Made inside the function, so it collects only what this one save logs.
    LogCapture log;
    if (b.Save(iWideString(path))) return 1;
    const std::vector<std::string> errors = Messages(log, kError);
    const bool expected = errors.size() == 1 && StartsWith(errors[0], "XML file not written (" + reason) &&
                          EndsWith(errors[0], "), the previous file is kept: " + path);
    // The verdict travels back as a number, because an expectation that failed in the child would
    // be recorded in the child's memory and be lost to the parent.
    return expected ? 0 : 2;
}

TEST(XmlDocBuilder, ASaveIntoAFolderThatCannotBeWrittenLeavesTheOldFile) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "documents";
    std::filesystem::create_directory(folder);
    const std::string old = ReadFile(FixturePath("xml_writer/sample.xml"));
    const std::string target = dir.Write("documents/save2.hsx", old);
    // With 0555 the folder can be listed but no file can be made in it. The old file itself is not
    // protected, so the save must fail on creating its temporary file.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    XmlDocBuilder b;
    b.StartElement(L"Map");
    b.EndElement();
    // The group is given up before the user, because a process that is no longer the superuser may
    // not change its group. If either step fails the child returns 3, which fails the test instead
    // of letting it pass untried.
    const int result = InChild([&] {
        // Permissions do not hold back the superuser: the child gives that up.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
        return FailedSave(b, target, "cannot create a temporary file");
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"save2.hsx"});
}

TEST(XmlDocBuilder, ASaveCutShortByAFullDiskLeavesTheOldFile) {
    TempDir dir;
    const std::string old = "<?xml version=\"1.0\"?>\n<Map/>\n";
    const std::string target = dir.Write("quicksave.hsx", old);
    XmlDocBuilder b;
    BuildSample(b);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead and the builder can report it.
    const int result = InChild([&] {
        // A file size limit makes the writes stop part way, as a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        // The declaration takes 56 bytes, so 100 lets the writing begin and stops it long before
        // the sample is complete. Only the soft limit is lowered.
        limit.rlim_cur = 100;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        return FailedSave(b, target, "write: File too large");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(target), old);
    // The half-written temporary file must be gone as well, not just kept away from the target.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"quicksave.hsx"});
}

TEST(XmlDocBuilder, AMineralSetReadsBackWhatItWrote) {
    iMineralSet written;
    written[MINERAL_GOLD] = 500;
    // A negative amount and the largest int are included, so the sign and the full range must
    // survive the way through text.
    written[MINERAL_MERCURY] = -3;
    written[MINERAL_SULFUR] = 2147483647;
    XmlDocBuilder b;
    b.StartElement(L"Minerals");
    written.WriteToXML(b);
    b.EndElement();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Serialized(b).c_str()));
    // A fresh set, so the amounts set above can only come from the elements that were read.
    iMineralSet read;
    for (pugi::xml_node n : doc.child("Minerals").children()) {
        Attributes attributes;
        // Names and values are turned into wide strings, the form in which LoadFromXML takes them.
        // The attributes are gathered anew for each child element, so nothing carries over from
        // one to the next.
        for (pugi::xml_attribute a : n.attributes()) attributes.emplace(iWideString(a.name()), iWideString(a.value()));
        read.LoadFromXML(iWideString(n.name()), attributes, false);
    }
    EXPECT_TRUE(read == written);
}

}  // namespace
