// Outside input: truncated and malformed binary streams end in a clear exception, never in a crash or an
// allocation sized by a length field.
#include <gtest/gtest.h>

#include "component_stream_fixtures.h"
#include "framework/component_stream_reader.h"
#include "framework/component_text.h"
#include "framework/filer.h"

namespace zf {

namespace {

// Gives many properties a value other than their default, because defaults are left out of the
// stream. The result then contains integers of several sizes, floats, identifiers, a set, narrow
// and wide text, a sub-object and a collection, and cutting it at each byte hits the inside of all
// of these.
std::string ValidStream() {
    auto root = MakeOwned<TStreamTestRoot>();
    root->SetName("Root");
    root->Count = 70000;
    root->Big = 1LL << 40;
    root->Ratio = 2.5;
    root->Align = saRight;
    root->Style = {ssBold, ssStrike};
    root->Enabled = false;
    root->Caption = "caption";
    root->Title = "title \xE2\x82\xAC";
    root->Data = 3.25;
    root->Sub()->Width = 9;
    root->AddItem("one", 1);
    root->AddItem("two", 2);
    return SaveBinary(root.get());
}

// Every reader of outside input, each with its own fresh target.
void ReadAllWays(const std::string& bytes, int& failures) {
    // Each attempt gets a new stream at position 0. Only EStreamError counts as an expected
    // failure; an exception of another type leaves the function and fails the test. The counter is
    // only ever raised, so the caller has to start it at zero.
    auto attempt = [&](const std::function<void(TStream*)>& read) {
        Owned<TMemoryStream> s = StreamOf(bytes);
        try {
            read(s.get());
        } catch (const EStreamError& e) {
            EXPECT_FALSE(e.Message().empty());
            ++failures;
        }
    };
    attempt([](TStream* s) {
        auto root = MakeOwned<TStreamTestRoot>();
        ReadComponent(s, root.get());
    });
    attempt([](TStream* s) {
        auto root = MakeOwned<TStreamTestRoot>();
        TOMStreamReader().ReadComponent(s, root.get());
    });
    // The converter to text parses the same bytes without building a component.
    attempt([](TStream* s) {
        Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
        ComponentBinaryToText(s, out.get());
    });
}

std::string Prefix() {
    // Signature, class name and component name, each name after its length byte: 4 + 1 + 15 + 1 +
    // 4 = 25 bytes. It stops where the property list begins, so a caller appends properties and
    // then the end marks.
    return std::string("TPF0\x0FTStreamTestRoot\x04Root", 25);
}

} // namespace

TEST(ComponentStreamMalformed, TruncatedAtEveryByte) {
    std::string valid = ValidStream();
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        int failures = 0;
        ReadAllWays(valid.substr(0, cut), failures);
        // Three failures mean that every one of the three ways refused the shortened stream. The
        // full stream is tried afterwards to show that the cutting alone causes them.
        EXPECT_EQ(failures, 3) << "cut at " << cut;
    }
    int failures = 0;
    ReadAllWays(valid, failures);
    EXPECT_EQ(failures, 0);
}

TEST(ComponentStreamMalformed, TextFormTruncatedAtEveryByte) {
    Owned<TMemoryStream> binary = StreamOf(ValidStream());
    Owned<TMemoryStream> textStream = MakeOwned<TMemoryStream>();
    ComponentBinaryToText(binary.get(), textStream.get());
    std::string text = StreamBytes(textStream.get());
    // Only a line end follows the last end, and a text without it is still complete, so the cuts
    // stop just before that word is whole.
    size_t complete = text.rfind("end") + 3;
    for (size_t cut = 0; cut < complete; ++cut) {
        Owned<TMemoryStream> in = StreamOf(text.substr(0, cut));
        Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
        EXPECT_THROW(ComponentTextToBinary(in.get(), out.get()), EParserError) << "cut at " << cut;
    }
}

TEST(ComponentStreamMalformed, BadTagsAndLengths) {
    // Two zero bytes close the property list and the list of children. They are built by count
    // because a string made from a plain literal would stop at the first zero.
    const std::string end(2, '\0');
    // Many literals are split after an escape because a hex escape takes in all hex digits that
    // follow: written in one piece, the length 05 and the C of Count would be read as one number.
    // The huge lengths are followed by just a few bytes, so a reader has to notice that the data
    // is absent.
    struct Case {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"no signature", "TPF1"},
        {"empty stream", ""},
        {"tag beyond the table", Prefix() +
                                     "\x05"
                                     "Count\x17" +
                                     end},
        {"tag 255", Prefix() +
                        "\x05"
                        "Count\xFF" +
                        end},
        {"long text of 4 GiB", Prefix() +
                                   "\x07"
                                   "Caption\x0C\xFF\xFF\xFF\xFF"
                                   "abc" +
                                   end},
        {"wide text of 4 G units", Prefix() +
                                       "\x05Title\x12\xFF\xFF\xFF\xFF"
                                       "ab" +
                                       end},
        {"UTF-8 text of 4 GiB", Prefix() +
                                    "\x05Title\x14\xFF\xFF\xFF\x7F"
                                    "ab" +
                                    end},
        {"binary of 4 GiB", Prefix() + "\x05Title\x0A\xFF\xFF\xFF\xFF" + end},
        {"unknown property with a huge binary", Prefix() + "\x03Zzz\x0A\xFF\xFF\xFF\xFF" + end},
        {"short text longer than the stream", Prefix() + "\x07"
                                                         "Caption\x06\xFF"
                                                         "ab"},
        {"lists nested without end", Prefix() + "\x03Zzz" + std::string(100000, '\x01')},
        {"collections nested without end", Prefix() + "\x03Zzz" + std::string(100000, '\x0E')},
        {"set without its end", Prefix() + "\x05Style\x0B\x06ssBold"},
        {"collection item without list tag", Prefix() + "\x05Items\x0E\x05" + end},
        {"property name past the end", Prefix() + "\xFF"
                                                  "Count"},
    };
    {
        // The prefix the cases build on is itself a valid stream.
        Owned<TMemoryStream> s = StreamOf(Prefix() + end);
        auto root = MakeOwned<TStreamTestRoot>();
        ReadComponent(s.get(), root.get());
        EXPECT_EQ(root->Name(), "Root");
    }
    // Every reader gets its own stream, since reading moves the position, and the component
    // readers also get a new root, since a failed read may leave one half filled.
    for (const Case& c : cases) {
        Owned<TMemoryStream> s = StreamOf(c.Bytes);
        auto root = MakeOwned<TStreamTestRoot>();
        EXPECT_THROW(ReadComponent(s.get(), root.get()), Exception) << c.What;
        Owned<TMemoryStream> s2 = StreamOf(c.Bytes);
        auto root2 = MakeOwned<TStreamTestRoot>();
        EXPECT_THROW(TOMStreamReader().ReadComponent(s2.get(), root2.get()), Exception) << c.What;
        Owned<TMemoryStream> s3 = StreamOf(c.Bytes);
        Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
        EXPECT_THROW(ComponentBinaryToText(s3.get(), out.get()), Exception) << c.What;
    }
}

TEST(ComponentStreamMalformed, ChildOfAnUnknownClass) {
    // The first zero ends the properties of the root. Then comes a child with class TNoClass and
    // name C, and the last three zeros end its properties, its children and the children of the
    // root.
    std::string bytes = Prefix() + std::string(1, '\0') +
                        "\x08TNoClass\x01"
                        "C" +
                        std::string(3, '\0');
    Owned<TMemoryStream> s = StreamOf(bytes);
    auto root = MakeOwned<TStreamTestRoot>();
    EXPECT_THROW(ReadComponent(s.get(), root.get()), EClassNotFound);
    // The failed child must not remain attached to the root.
    EXPECT_EQ(root->ComponentCount(), 0);
}

TEST(ComponentStreamMalformed, ForgivenValueOfAHugeDeclaredLengthStillFails) {
    // The forgiving reader skips an unknown property only when its value is really there.
    std::string bytes = Prefix() + std::string("\x03Zzz\x0C\x10\x00\x00\x00short", 14) + std::string(2, '\0');
    // The value declares 16 bytes, but only the 5 of its text and the 2 end marks follow, so
    // skipping it runs past the end of the stream.
    Owned<TMemoryStream> s = StreamOf(bytes);
    auto root = MakeOwned<TStreamTestRoot>();
    try {
        TOMStreamReader().ReadComponent(s.get(), root.get());
        FAIL();
    } catch (const EReadError& e) {
        // The message names the root and the property being skipped, which shows that the error
        // arose inside that value.
        EXPECT_EQ(e.Message(), "Error reading Root.Zzz: Stream read error");
    }
}

} // namespace zf
