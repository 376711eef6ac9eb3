#include "platform/SaxParser.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "platform/CDataSplit.h"
#include "platform/FileUtils.h"
#include "platform/Utf8.h"

namespace platform {

struct SAXParser::Fault {
    std::string what;
    // Byte offset of the fault in the parsed (UTF-8) text, or -1.
    ptrdiff_t offset = -1;
    pugi::xml_encoding encoding = pugi::encoding_utf8;
};

namespace {

// The first element nested deeper than the limit (the root alone is one level), or an
// empty node. It runs over every node of every file before any event, so the library
// walks the tree itself, without recursion, and is asked for a node's kind only deep
// down.
pugi::xml_node TooDeep(const pugi::xml_node& root, int limit) {
    class Walker : public pugi::xml_tree_walker {
    public:
        explicit Walker(int limit) : m_limit(limit) {}
        bool for_each(pugi::xml_node& node) override {
            // The root's children are at depth 0, the second level.
            if (depth() + 2 <= m_limit || node.type() != pugi::node_element) return true;
            found = node;
            return false;
        }
        pugi::xml_node found;

    private:
        int m_limit;
    };
    Walker walker(limit);
    pugi::xml_node start = root;
    start.traverse(walker);
    return walker.found;
}

// split: the sections taken out of the parsed markup, or null.
void Walk(const pugi::xml_node& root, SAXDelegator& d, const CDataSplit* split) {
    std::vector<const char*> atts;
    pugi::xml_node n = root;
    for (;;) {
        bool entered = false;
        switch (n.type()) {
            case pugi::node_element: {
                atts.clear();
                for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                    atts.push_back(a.name());
                    atts.push_back(a.value());
                }
                atts.push_back(nullptr);
                atts.push_back(nullptr);
                const char* name = n.name();
                d.startElement(nullptr, name, atts.data());
                if (d.deliveryStopped()) return;
                if (pugi::xml_node child = n.first_child()) {
                    n = child;
                    entered = true;
                } else {
                    d.endElement(nullptr, name);
                }
                break;
            }
            case pugi::node_pcdata: {
                const char* v = n.value();
                d.textHandler(nullptr, v, static_cast<int>(std::strlen(v)));
                break;
            }
            case pugi::node_cdata: {
                // Measuring a megabyte of cell dumps costs a reader that takes none.
                if (!d.takesCData()) break;
                const char* v = n.value();
                const char* content = nullptr;
                size_t length = 0;
                if (split && split->Taken(v, content, length)) {
                    d.cdataHandler(nullptr, content, static_cast<int>(length));
                } else {
                    d.cdataHandler(nullptr, v, static_cast<int>(std::strlen(v)));
                }
                break;
            }
            default:
                break;
        }
        if (d.deliveryStopped()) return;
        if (entered) continue;
        // Up until a node with a further node beside it, ending the elements left.
        for (;;) {
            if (n == root) return;
            if (pugi::xml_node next = n.next_sibling()) {
                n = next;
                break;
            }
            n = n.parent();
            d.endElement(nullptr, n.name());
            if (d.deliveryStopped()) return;
        }
    }
}

// The width of the text's code units, told as the parser tells it: UTF-32 and UTF-16
// by a byte-order mark or by how the first '<' is written; every other text is read a
// byte at a time (UTF-8 or Latin-1). A null character is a unit of zero bytes.
size_t UnitWidth(const unsigned char* d, size_t size) {
    if (size < 4) return 1;
    if (d[0] == 0 && d[1] == 0 && d[2] == 0xFE && d[3] == 0xFF) return 4;
    if (d[0] == 0xFF && d[1] == 0xFE && d[2] == 0 && d[3] == 0) return 4;
    if ((d[0] == 0xFE && d[1] == 0xFF) || (d[0] == 0xFF && d[1] == 0xFE)) return 2;
    if (d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) return 1;
    if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == '<') return 4;
    if (d[0] == '<' && d[1] == 0 && d[2] == 0 && d[3] == 0) return 4;
    if ((d[0] == 0 && d[1] == '<') || (d[0] == '<' && d[1] == 0)) return 2;
    return 1;
}

// The byte offset of the first null character of the text, or -1. No document holds
// one: the parser takes it for the end of the text, so what follows it would be
// dropped, or taken, differently by every way of parsing the same bytes.
ptrdiff_t FirstNullCharacter(const char* data, size_t size) {
    const void* nul = std::memchr(data, 0, size);
    if (!nul) return -1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const size_t width = UnitWidth(bytes, size);
    if (width == 1) return static_cast<const char*>(nul) - data;
    for (size_t at = 0; at + width <= size; at += width) {
        bool zero = true;
        for (size_t b = 0; b < width && zero; ++b) zero = bytes[at + b] == 0;
        if (zero) return static_cast<ptrdiff_t>(at);
    }
    return -1;
}

size_t Utf8Length(uint32_t c) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    return 4;
}

// The line and column (from 1, in characters) of the character that begins at a byte
// offset of the parsed text. pugixml counts offsets in UTF-8 whatever the file's
// encoding, so the file's own characters are walked and measured in UTF-8.
void LineAndColumn(const unsigned char* s, size_t size, pugi::xml_encoding encoding, size_t offset, size_t& line,
                   size_t& column) {
    line = 1;
    column = 1;
    size_t pos = 0;
    size_t utf8 = 0;
    while (pos < size && utf8 < offset) {
        uint32_t c = 0;
        size_t units = 1;
        switch (encoding) {
            case pugi::encoding_utf16_le:
            case pugi::encoding_utf16_be: {
                if (pos + 2 > size) return;
                const bool le = encoding == pugi::encoding_utf16_le;
                auto unit = [&](size_t at) {
                    return le ? static_cast<uint32_t>(s[at] | (s[at + 1] << 8))
                              : static_cast<uint32_t>((s[at] << 8) | s[at + 1]);
                };
                c = unit(pos);
                units = 2;
                if (c >= 0xD800 && c < 0xDC00 && pos + 4 <= size) {
                    const uint32_t low = unit(pos + 2);
                    if (low >= 0xDC00 && low < 0xE000) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        units = 4;
                    }
                }
                break;
            }
            case pugi::encoding_utf32_le:
            case pugi::encoding_utf32_be:
                if (pos + 4 > size) return;
                c = encoding == pugi::encoding_utf32_le
                        ? static_cast<uint32_t>(s[pos] | (s[pos + 1] << 8) | (s[pos + 2] << 16) |
                                                (static_cast<uint32_t>(s[pos + 3]) << 24))
                        : static_cast<uint32_t>((static_cast<uint32_t>(s[pos]) << 24) | (s[pos + 1] << 16) |
                                                (s[pos + 2] << 8) | s[pos + 3]);
                units = 4;
                break;
            case pugi::encoding_latin1:
                c = s[pos];
                break;
            default:  // UTF-8: the offset is the file's own
                c = s[pos];
                if (c >= 0x80) {
                    units =
                        std::min(static_cast<size_t>(utf8::SequenceLength(static_cast<unsigned char>(c))), size - pos);
                    // Only line ends and the byte-order mark matter; the rest counts one column.
                    const bool mark = pos == 0 && size >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF;
                    c = mark ? 0xFEFF : 0xFFFD;
                }
                break;
        }
        const size_t measured = encoding == pugi::encoding_utf8 ? units : Utf8Length(c);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if (!(pos == 0 && c == 0xFEFF)) {  // a byte-order mark takes no column
            ++column;
        }
        pos += units;
        utf8 += measured;
    }
}

// What tells a file apart from the same file changed or replaced since it was read.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    static FileStamp Of(const std::string& path) {
        FileStamp f;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return f;
        f.device = st.st_dev;
        f.inode = st.st_ino;
        f.size = st.st_size;
        f.modified = st.st_mtim;
        f.changed = st.st_ctim;
        return f;
    }
    bool Known() const { return size >= 0; }
    // File times come from a clock that ticks every few milliseconds, so a file written
    // again within the tick of its last change keeps its times. A file last changed
    // longer ago than any tick cannot: a later change gives it a later change time.
    bool MayHideAChange() const {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec - changed.tv_sec < 2;
    }
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// A parsed file with the bytes its tree points into, and, for a file changed so lately
// that its stamp may not tell a further change, the file's bytes as they were before the
// parse changed them.
struct KeptDocument {
    std::string path;
    FileStamp stamp;
    FileBytes original;
    FileBytes bytes;
    CDataSplit split;
    bool splitUsed = false;
    pugi::xml_document doc;
};

std::unique_ptr<KeptDocument>& KeptSlot() {
    static std::unique_ptr<KeptDocument> kept;
    return kept;
}

size_t g_keptDeliveries = 0;
size_t g_splitParses = 0;

}  // namespace

void SAXParser::DropKeptDocument() {
    KeptSlot().reset();
}

size_t SAXParser::KeptDeliveries() {
    return g_keptDeliveries;
}

size_t SAXParser::SplitParses() {
    return g_splitParses;
}

bool SAXParser::init(const char* encoding) {
    return encoding && std::strcmp(encoding, "UTF-8") == 0;
}

bool SAXParser::parse(const std::string& path) {
    m_error.clear();
    if (!m_delegator) {
        m_error = "no delegate to deliver to";
        return false;
    }
    const bool absolute = !path.empty() && path.front() == '/';
    const std::string full = absolute ? path : FileUtils::Instance().FindResourceFile(path);
    // Whatever this parse reads, a kept document lasts no longer.
    std::unique_ptr<KeptDocument> kept = std::move(KeptSlot());
    const FileStamp before = full.empty() ? FileStamp() : FileStamp::Of(full);
    const bool sameStamp = kept && before.Known() && kept->path == full && kept->stamp == before;
    // A file whose stamp may not show a change (see KeptDocument) is read and its
    // bytes compared.
    if (sameStamp && !kept->original.empty()) {
        FileBytes now;
        if (!FileUtils::Instance().ReadWholeFile(path, now) || now != kept->original) kept.reset();
    }
    if (sameStamp && kept) {
        ++g_keptDeliveries;
        m_delegator->resumeDelivery();
        Walk(kept->doc.document_element(), *m_delegator, kept->splitUsed ? &kept->split : nullptr);
        if (m_keep) KeptSlot() = std::move(kept);
        return true;
    }
    kept.reset();
    auto fresh = std::make_unique<KeptDocument>();
    FileBytes& bytes = fresh->bytes;
    if (!FileUtils::Instance().ReadWholeFile(path, bytes)) {
        m_error = "the file cannot be read";
        return false;
    }
    if (bytes.empty()) {
        m_error = "the file is empty";
        return false;
    }
    // A file that changed while it was read is not kept: its stamp may be the new one
    // over the old bytes.
    const bool keep = m_keep && before.Known() && FileStamp::Of(full) == before;
    if (keep && before.MayHideAChange()) fresh->original = bytes;
    Fault fault;
    if (Deliver(fresh->doc, fresh->split, fresh->splitUsed, bytes.data(), bytes.size(), fault)) {
        if (keep) {
            fresh->path = full;
            fresh->stamp = before;
            KeptSlot() = std::move(fresh);
        }
        return true;
    }
    // The parse changed the bytes; the file is read again for the fault's place.
    FileBytes original;
    if (fault.offset >= 0 && FileUtils::Instance().ReadWholeFile(path, original))
        Report(fault, original.data(), original.size());
    else
        Report(fault, nullptr, 0);
    return false;
}

bool SAXParser::parse(const char* data, size_t size) {
    m_error.clear();
    if (!m_delegator || !data || size == 0) {
        m_error = !m_delegator ? "no delegate to deliver to" : "the text is empty";
        return false;
    }
    KeptSlot().reset();
    std::vector<char> copy(data, data + size);
    Fault fault;
    pugi::xml_document doc;
    CDataSplit split;
    bool splitUsed = false;
    if (Deliver(doc, split, splitUsed, copy.data(), copy.size(), fault)) return true;
    Report(fault, data, size);
    return false;
}

bool SAXParser::parseInPlace(char* data, size_t size) {
    m_error.clear();
    if (!m_delegator || !data || size == 0) {
        m_error = !m_delegator ? "no delegate to deliver to" : "the text is empty";
        return false;
    }
    KeptSlot().reset();
    Fault fault;
    pugi::xml_document doc;
    CDataSplit split;
    bool splitUsed = false;
    if (Deliver(doc, split, splitUsed, data, size, fault)) return true;
    Report(fault, nullptr, 0);
    return false;
}

bool SAXParser::Deliver(pugi::xml_document& doc, CDataSplit& split, bool& splitUsed, char* data, size_t size,
                        Fault& fault) {
    // The markup alone is parsed when the text has large character-data sections and
    // the parse finds them where the split left them; else, and for the fault of a
    // text that does not parse, the text as it stands.
    splitUsed = false;
    if (const ptrdiff_t nul = FirstNullCharacter(data, size); nul >= 0) {
        fault.what = "Null character in the text at byte " + std::to_string(nul);
        return false;
    }
    pugi::xml_parse_result result;
    if (split.Split(data, size)) {
        result = doc.load_buffer_inplace(split.Markup(), split.MarkupSize(), pugi::parse_default, pugi::encoding_auto);
        splitUsed = result && split.Matches(doc);
        if (splitUsed) {
            split.Terminate(data, size);
            ++g_splitParses;
        } else {
            doc.reset();
        }
    }
    // The whole document is parsed, and its depth checked, before the first event, so
    // a file that is refused delivers nothing at all.
    if (!splitUsed) result = doc.load_buffer_inplace(data, size, pugi::parse_default, pugi::encoding_auto);
    fault.encoding = result.encoding;
    if (!result) {
        fault.what = result.description();
        fault.offset = result.offset;
        return false;
    }
    // Only the root element is walked; anything after it is not delivered.
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        fault.what = "No document element found";
        return false;
    }
    if (const pugi::xml_node deep = TooDeep(root, kMaxDepth)) {
        fault.what = "elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
        fault.offset = deep.offset_debug();
        return false;
    }
    m_delegator->resumeDelivery();
    Walk(root, *m_delegator, splitUsed ? &split : nullptr);
    return true;
}

void SAXParser::Report(const Fault& fault, const char* original, size_t size) {
    m_error = fault.what;
    if (fault.offset < 0) return;
    if (!original) {
        m_error += " at byte " + std::to_string(fault.offset);
        return;
    }
    size_t line = 0;
    size_t column = 0;
    LineAndColumn(reinterpret_cast<const unsigned char*>(original), size, fault.encoding,
                  static_cast<size_t>(fault.offset), line, column);
    m_error += " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace platform
