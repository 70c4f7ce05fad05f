// CWString: sharing, copy on write, locked buffers, the shared empty
// representation, formatting, 8-bit conversion and the text operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/wstring.h"
#include "platform/resources.h"
#include "platform/wstr.h"

namespace {

std::u16string Text(const CWString& s)
{
    return std::u16string(s.GetString());
}

TEST(WStringEmpty, DefaultStringsShareTheGlobalEmptyRepresentation)
{
    CWString a;
    CWString b;
    EXPECT_EQ(a.GetData(), &g_EmptyStringData);
    EXPECT_EQ(b.GetData(), &g_EmptyStringData);
    EXPECT_EQ(g_EmptyString.GetData(), &g_EmptyStringData);
    EXPECT_TRUE(a.IsEmpty());
    // The shared count is kept far above the few strings alive here, so it is not an exact number
    // of owners.
    EXPECT_GE(g_EmptyStringData.refs, 1000);
}

// Destroying more empty strings than were counted drives the count through
// 1, 0 and -1 (the locked value); the representation must stay shared and
// unwritten throughout.
TEST(WStringEmpty, SurvivesAThousandReleasesAndWritesNeverReachIt)
{
    std::vector<std::unique_ptr<CWString>> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(std::make_unique<CWString>());
    // Made before the mass release, so it still points at the shared representation when the count
    // falls to 1, the value that marks a single owner elsewhere.
    CWString keeper;  // count now 1001
    many.clear();     // 1000 released without a new hand-out: count 1
    EXPECT_EQ(g_EmptyStringData.refs, 1);
    ASSERT_EQ(keeper.GetData(), &g_EmptyStringData);

    // Count 1 must not make the shared buffer writable in place.
    WCHAR* buffer = keeper.GetBuffer(5);
    // A check on the count alone would take 1 for sole ownership and write into the global, so
    // GetBuffer has to recognise the representation itself and move keeper to a buffer of its own.
    EXPECT_NE(keeper.GetData(), &g_EmptyStringData);
    wcscpy(buffer, u"abcde");
    // After writing through GetBuffer, the count is put back by hand to 1, the ordinary state of
    // an unshared string.
    keeper.GetData()->refs = 1;
    EXPECT_EQ(Text(keeper), u"abcde");
    EXPECT_EQ(Text(g_EmptyString), u"");
    EXPECT_EQ(g_EmptyStringData.buffer[0], 0);

    // Two more releases than hand-outs: the count reads as "locked".
    {
        auto a = std::make_unique<CWString>();
        auto b = std::make_unique<CWString>();
        // Releasing one more time than the current count ends at -1 whatever the count was: from
        // 1000, 1001 releases give -1. None of them may free the global.
        int before = g_EmptyStringData.refs;
        for (int i = 0; i < before + 1; ++i)
            CWStringData::Release(&g_EmptyStringData);
        EXPECT_EQ(g_EmptyStringData.refs, -1);
        CWString copy(*a);  // must share, not copy
        EXPECT_EQ(copy.GetData(), &g_EmptyStringData);
        WCHAR* locked = b->LockBuffer();
        // The count already reads as locked, yet b must not be handed the shared buffer as if it
        // were its own.
        EXPECT_NE(b->GetData(), &g_EmptyStringData);
        // Ends the private buffer's text before the count goes back to 1.
        locked[0] = 0;
        b->GetData()->refs = 1;
        // Undo the extra releases so the two destructors below balance.
        g_EmptyStringData.refs += before + 1;
    }
    // Strings made after all this must still be empty, which shows that nothing wrote to the
    // shared buffer.
    CWString fresh;
    EXPECT_EQ(Text(fresh), u"");
    EXPECT_EQ(Text(g_EmptyString), u"");
}

TEST(WStringCow, CopySharesUntilAWriteThenEachOwnsItsText)
{
    CWString a(u"hello");
    CWString b(a);
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(a.GetData()->refs, 2);

    // The data has two owners, so asking for a writable buffer splits a off with a copy of the
    // text. That drops b's count to 1, and b keeps "hello".
    WCHAR* buffer = a.GetBuffer(10);
    EXPECT_EQ(std::u16string(buffer), u"hello");  // old text kept
    wcscpy(buffer, u"world!");
    a.GetData()->refs = 1;

    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_EQ(Text(a), u"world!");
    EXPECT_EQ(Text(b), u"hello");
    EXPECT_EQ(a.GetData()->refs, 1);
    EXPECT_EQ(b.GetData()->refs, 1);
}

TEST(WStringCow, CopyOfALockedStringGetsItsOwnText)
{
    CWString a(u"abc");
    // While locked, the caller holds a raw pointer and may write at any time. A copy that shared
    // the data would change along with it, so both the copy constructor and the assignment must
    // duplicate the text.
    WCHAR* buffer = a.LockBuffer();
    EXPECT_EQ(a.GetData()->refs, CWStringData::kLocked);

    CWString b(a);
    CWString c;
    c = a;
    EXPECT_NE(b.GetData(), a.GetData());
    EXPECT_NE(c.GetData(), a.GetData());
    EXPECT_EQ(a.GetData()->refs, CWStringData::kLocked);  // still the writer's alone

    // The write comes after the copies were made and must show in a alone.
    buffer[0] = u'x';
    EXPECT_EQ(Text(a), u"xbc");
    EXPECT_EQ(Text(b), u"abc");
    EXPECT_EQ(Text(c), u"abc");
    // a is destroyed while locked: its one owner frees it (LeakSanitizer).
}

TEST(WStringCow, GetBufferSmallerThanTheTextKeepsItTerminated)
{
    CWString a(u"abcdef");
    // Asking for fewer units than the text has cuts it to that size and terminates it there, so
    // the buffer can be read as a string at once.
    WCHAR* buffer = a.GetBuffer(3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    a.GetData()->refs = 1;

    CWString shared(u"abcdef");
    CWString other(shared);
    // The same cut on shared data must happen in the new copy, leaving all six units to the other
    // owner.
    buffer = shared.GetBuffer(2);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    shared.GetData()->refs = 1;
    EXPECT_EQ(Text(other), u"abcdef");
}

TEST(WStringAssign, OwnTextAssignedOrAppendedIsCopiedFirst)
{
    // Unshared strings: the buffer is reallocated in place, so the source
    // must be copied before it moves (AddressSanitizer checks the reads).
    CWString s(u"abcdef");
    s = s.GetString();
    EXPECT_EQ(Text(s), u"abcdef");
    // The source starts inside the string's own buffer, so it must be read before that buffer is
    // freed or overwritten.
    s = s.GetString() + 2;
    EXPECT_EQ(Text(s), u"cdef");
    s += s.GetString();
    EXPECT_EQ(Text(s), u"cdefcdef");
    // Offset 6 of "cdefcdef" is "ef", which is appended to give "cdefcdefef".
    s += s.GetString() + 6;
    EXPECT_EQ(Text(s), u"cdefcdefef");
    // Self-assignment must not release the only reference before taking it again.
    s = s;
    EXPECT_EQ(Text(s), u"cdefcdefef");

    // Formatting a string from its own text.
    CWString name(u"plane");
    // Both arguments point into the text being replaced, so the output has to be complete before
    // the old buffer is touched.
    name.Format(u"%s\\%s.air", name.GetString(), name.GetString());
    EXPECT_EQ(Text(name), u"plane\\plane.air");
}

TEST(WStringFormat, OutputIsCutAtTwoHundredFiftySixUnits)
{
    // The text repeats only every 26 units, so a dropped or shifted unit would show in the
    // comparison, which a run of one letter would hide.
    std::u16string longText(300, u'q');
    for (size_t i = 0; i < longText.size(); ++i)
        longText[i] = static_cast<char16_t>(u'A' + i % 26);
    CWString s;
    s.Format(u"%s", longText.c_str());
    EXPECT_EQ(s.GetLength(), 256);
    EXPECT_EQ(Text(s), longText.substr(0, 256));

    // Exactly 256 units is the longest output that passes uncut.
    s.Format(u"%s", longText.substr(0, 256).c_str());
    EXPECT_EQ(Text(s), longText.substr(0, 256));

    s.Format(u"%d-%s", 42, u"x");
    EXPECT_EQ(Text(s), u"42-x");
}

TEST(WStringAnsi, EightBitTextGoesThroughCodePage1252)
{
    // In code page 1252 the byte 0x80 is the euro sign, U+20AC; widening the byte unchanged would
    // give U+0080.
    CWString euro("\x80");
    EXPECT_EQ(Text(euro), std::u16string(1, char16_t(0x20AC)));
    // The space after \xE9 also ends the escape, since a hex escape takes in every hex digit that
    // follows it.
    CWString cafe("caf\xE9 \x96 ok");
    EXPECT_EQ(Text(cafe), u"caf\u00E9 \u2013 ok");
    CWString empty("");
    EXPECT_TRUE(empty.IsEmpty());

    // Only the 8-bit right side is converted; the left side is already wide.
    CWString joined = ConcatAnsi(CWString(u"Price "), "10\x80");
    EXPECT_EQ(Text(joined), u"Price 10\u20AC");
}

TEST(WStringText, SlicesAndSearches)
{
    struct ReverseCase {
        const WCHAR* text;
        WCHAR ch;
        int expected;
    } reverseCases[] = {
        {u"x\\y\\z", u'\\', 3}, {u"abc", u'\\', -1}, {u"", u'\\', -1},
        {u"abc", u'a', 0},      {u"abc", u'c', 2},   {u"abc", 0, -1},
    };
    for (size_t i = 0; i < sizeof(reverseCases) / sizeof(reverseCases[0]); ++i) {
        const ReverseCase& c = reverseCases[i];
        EXPECT_EQ(CWString(c.text).ReverseFind(c.ch), c.expected) << "case " << i;
    }

    CWString abc(u"abc");
    // A count beyond the length gives the whole text.
    EXPECT_EQ(Text(abc.Left(5)), u"abc");
    EXPECT_EQ(Text(abc.Left(3)), u"abc");
    EXPECT_EQ(Text(abc.Left(2)), u"ab");
    EXPECT_EQ(Text(abc.Left(0)), u"");
    EXPECT_EQ(Text(abc.Right(2)), u"bc");
    EXPECT_EQ(Text(abc.Right(3)), u"abc");
    EXPECT_EQ(Text(abc.Right(0)), u"");
    EXPECT_EQ(Text(abc.Mid(1, 1)), u"b");
    EXPECT_EQ(Text(abc.Mid(1, 2)), u"bc");
    // A start equal to the length is allowed and gives an empty string.
    EXPECT_EQ(Text(abc.Mid(3, 0)), u"");
    EXPECT_EQ(Text(abc), u"abc");  // slices leave the source alone

    // Find returns the index of the match, here 7 after "models\", and it is case-sensitive.
    CWString path(u"models\\tower.ob3");
    EXPECT_EQ(path.Find(u"tower"), 7);
    EXPECT_EQ(path.Find(u"TOWER"), -1);
    EXPECT_EQ(path.Find(u"models"), 0);
}

TEST(WStringText, ConcatenationAndEquality)
{
    CWString a(u"ab");
    CWString sum = a + u"cd";
    EXPECT_EQ(Text(sum), u"abcd");
    EXPECT_EQ(Text(a), u"ab");
    // Appending to a default string starts from the shared empty representation, which must stay
    // empty.
    CWString fromEmpty = CWString() + u"x";
    EXPECT_EQ(Text(fromEmpty), u"x");
    EXPECT_EQ(Text(g_EmptyString), u"");

    CWString other(u"ab");
    // The two strings hold separate data, so equality has to compare the text and not the
    // pointers.
    EXPECT_NE(a.GetData(), other.GetData());
    EXPECT_TRUE(a == other);
    EXPECT_TRUE(a == u"ab");
    EXPECT_FALSE(a == u"abc");
    EXPECT_TRUE(a != sum);
    EXPECT_TRUE(CWString() == g_EmptyString);

    CWString ch(u'Z');
    EXPECT_EQ(Text(ch), u"Z");
}

TEST(WStringHash, ThirtyThreeTimesPlusUnit)
{
    // The hash starts at 0 and takes h * 33 + unit for each unit: "a" gives 97, and "ab" gives 97
    // * 33 + 98 = 3299.
    EXPECT_EQ(HashWideKey(CWString()), 0u);
    EXPECT_EQ(HashWideKey(CWString(u"a")), 97u);
    EXPECT_EQ(HashWideKey(CWString(u"ab")), 97u * 33 + 98);
    // Wraps in 32 bits.
    UINT h = 0;
    const WCHAR* text = u"a long key that overflows the hash";
    for (const WCHAR* p = text; *p; ++p)
        h = h * 33 + *p;
    EXPECT_EQ(HashWideKey(CWString(text)), h);
}

TEST(WStringResources, LoadStringAndFormatId)
{
    static const plat::StringEntry strings[] = {
        {7001, u"Hello"},
        {7002, u"%d feet at %s"},
        {7003, u""},
    };
    plat::ResourceBundle bundle{};
    bundle.strings = strings;
    bundle.stringCount = sizeof(strings) / sizeof(strings[0]);
    // The bundle and its table are registered by address, so the registration is taken back at the
    // end of the test, before the local bundle goes away.
    plat::SetResourceBundle(&bundle);

    CWString s(u"old");
    EXPECT_TRUE(s.LoadString(7001));
    EXPECT_EQ(Text(s), u"Hello");
    // An unknown id returns false and also clears the old text, so a caller that ignores the
    // result does not keep a stale string.
    EXPECT_FALSE(s.LoadString(7999));
    EXPECT_TRUE(s.IsEmpty());
    s = u"old";
    s.LoadString(7003);
    EXPECT_TRUE(s.IsEmpty());

    s.FormatId(7002, 1500, u"KSFO");
    EXPECT_EQ(Text(s), u"1500 feet at KSFO");
    // With no format text for the id, the result is empty and the argument goes unused.
    s.FormatId(7999, 1);
    EXPECT_TRUE(s.IsEmpty());

    plat::SetResourceBundle(nullptr);
}

}  // namespace
