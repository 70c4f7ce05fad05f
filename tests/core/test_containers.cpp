// Growable arrays, the pointer list and the two hash maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/list.h"
#include "core/map.h"
#include "core/wstring.h"

namespace {

// Tests the arrays, the pointer list and the two maps against results worked out by hand or kept
// alongside in standard containers. Ptr makes pointers out of plain numbers; they are stored and
// compared but not followed, so a value tells which insertion it came from. The string tests watch
// the reference count of a string held outside the container: back at 1, it shows that the
// container gave up its shares. List and map contents are also read by walking them, which checks
// the links as well as the lookups.
void* Ptr(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

// ---------------------------------------------------------------------------
// Arrays

TEST(Array, GrowthFollowsTheStepRule)
{
    struct Step {
        int setSize;    // SetSize(setSize, growBy)
        int growBy;     // -1 keeps the step
        int capacity;   // expected afterwards
    };
    // The first block is exactly the size asked for. Later blocks take the larger of the request
    // and the capacity plus a step. With growBy 0 the step is an eighth of the size, held to 4 to
    // 1024: from 100, 12 more give 112; from 9000, 1125 is held to 1024 and gives 10024; from 5, a
    // request for 50 exceeds 9 and is taken as it is.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"first block is exact, then 1 + 4", {{1, 0, 1}, {2, -1, 5}, {5, -1, 5}, {6, -1, 9}}},
        {"size / 8 at 100", {{100, 0, 100}, {101, -1, 112}}},
        {"step at least 4", {{16, 0, 16}, {17, -1, 20}}},
        {"step at most 1024", {{9000, 0, 9000}, {9001, -1, 10024}}},
        {"request beyond capacity + step", {{5, 0, 5}, {50, -1, 50}}},
        {"fixed step", {{5, 10, 5}, {6, -1, 15}, {16, -1, 25}}},
        {"shrinking keeps the block", {{20, 0, 20}, {3, -1, 20}, {20, -1, 20}}},
        {"size 0 frees the block", {{20, 0, 20}, {0, -1, 0}, {7, -1, 7}}},
    };
    for (const Case& c : cases) {
        // One array goes through the steps of a case, since each capacity depends on the one
        // before.
        CIntArray array;
        for (const Step& s : c.steps) {
            array.SetSize(s.setSize, s.growBy);
            EXPECT_EQ(array.GetSize(), s.setSize) << c.name;
            EXPECT_EQ(array.GetCapacity(), s.capacity) << c.name << " at " << s.setSize;
        }
        if (array.GetSize() == 0) {
            EXPECT_EQ(array.GetData(), nullptr) << c.name;
        }
    }
}

TEST(Array, NewElementsAreZero)
{
    struct Record52 {
        INT words[13];
    };
    static_assert(sizeof(Record52) == 52);
    CArrayOf<Record52> records;
    records.SetSize(4);
    for (int i = 0; i < 4; ++i)
        std::fill(std::begin(records[i].words), std::end(records[i].words), 0x5A5A5A5A);
    records.SetSize(1);  // within capacity: the old values stay behind...
    records.SetSize(4);  // ...and are zeroed when the elements come back
    records.SetSize(40);  // grown block
    // Starts at 1 because element 0 stayed in the array throughout and must still hold the
    // pattern, in the new block too.
    for (int i = 1; i < 40; ++i)
        for (INT w : records[i].words)
            ASSERT_EQ(w, 0) << "element " << i;
    EXPECT_EQ(records[0].words[0], 0x5A5A5A5A);

    CPointerArray pointers;
    // Setting index 6 of an empty array makes it 7 long, with null in 0 to 5.
    pointers.SetAtGrow(6, Ptr(7));
    EXPECT_EQ(pointers.GetSize(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pointers[i], nullptr);
    EXPECT_EQ(pointers[6], Ptr(7));
}

TEST(Array, AddSetAtGrowAndRemoveAt)
{
    CIntArray a;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Add(i * 10), i);
    // Asks for the data anew on each call, because growth can move the block.
    auto contents = [&a] {
        return std::vector<INT>(a.GetData(), a.GetData() + a.GetSize());
    };

    a.RemoveAt(0);  // first
    EXPECT_EQ(contents(), (std::vector<INT>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    // Takes out indices 3 and 4, which hold 40 and 50, and closes the gap.
    a.RemoveAt(3, 2);  // middle
    EXPECT_EQ(contents(), (std::vector<INT>{10, 20, 30, 60, 70, 80, 90}));
    a.RemoveAt(6);  // last
    EXPECT_EQ(contents(), (std::vector<INT>{10, 20, 30, 60, 70, 80}));
    // Index 1 exists, so its 20 is replaced and the size stays.
    a.SetAtGrow(1, 21);
    EXPECT_EQ(contents(), (std::vector<INT>{10, 21, 30, 60, 70, 80}));

    // A caller's slips change nothing outside the array.
    a.RemoveAt(6);
    a.RemoveAt(-1);
    a.RemoveAt(2, 0);
    a.SetSize(-5);
    a.SetAtGrow(-1, 99);
    EXPECT_EQ(contents(), (std::vector<INT>{10, 21, 30, 60, 70, 80}));
    // Of the six elements only 70 and 80 lie at or after index 4.
    a.RemoveAt(4, 100);  // count beyond the end stops at the end
    EXPECT_EQ(contents(), (std::vector<INT>{10, 21, 30, 60}));
}

TEST(StringArray, ElementsShareAndAreReleased)
{
    CWString name(u"Cessna");
    {
        CWStringArray names;
        names.SetAtGrow(3, name);
        ASSERT_EQ(names.GetSize(), 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(names[i].GetData(), &g_EmptyStringData);
        EXPECT_EQ(names[3].GetData(), name.GetData());
        // One share for the variable and one for element 3; the elements before it use the empty
        // representation.
        EXPECT_EQ(name.GetData()->refs, 2);

        // Growth moves elements without touching counts.
        for (int i = 0; i < 100; ++i)
            names.Add(names[3]);  // an element of the array itself
        // 100 shares on top of 2. The argument refers into the array itself, so Add must still
        // have its value when growth moves the block.
        EXPECT_EQ(name.GetData()->refs, 102);
        EXPECT_EQ(std::u16string(names[103].GetString()), u"Cessna");

        // Indices 3 to 52 hold the name, so 50 shares go and 52 remain.
        names.RemoveAt(3, 50);  // removed strings are released
        EXPECT_EQ(name.GetData()->refs, 52);
        names.SetSize(10);  // shrinking releases the rest beyond 10
        // Ten elements stay, three empty and seven with the name; with the variable outside that
        // makes 8.
        EXPECT_EQ(name.GetData()->refs, 8);
        names.SetSize(0);
        EXPECT_EQ(name.GetData()->refs, 1);
        EXPECT_EQ(names.GetData(), nullptr);
        EXPECT_EQ(names.GetCapacity(), 0);

        names.Add(name);
        names.Add(CWString(u"Piper"));
    }  // destructor releases
    EXPECT_EQ(name.GetData()->refs, 1);
}

// Arrays create empty strings without raising the empty count and release
// them one by one, so the count can fall anywhere; the empty representation
// must stay shared, unwritten and alive.
TEST(StringArray, EmptyRepresentationSurvivesGrowthAndRelease)
{
    CWStringArray kept;
    kept.SetSize(2000);
    for (int round = 0; round < 3; ++round) {
        CWStringArray temp;
        // Each round creates 3000 and later 4999 empty strings and releases the 7999 again, while
        // kept goes on using the same representation.
        temp.SetSize(3000);
        temp.SetSize(1);
        temp.SetSize(5000);
    }
    // A count below 2 looks like a string with one owner, although kept still shares it. The
    // writes below must not take the count alone as leave to write in place.
    EXPECT_LT(g_EmptyStringData.refs, 2);

    WCHAR* buffer = kept[5].GetBuffer(4);
    buffer[0] = u'X';
    buffer[1] = 0;
    // The element must have data of its own by now. Were it still the shared one, the X above
    // would show up in the other empty strings checked below.
    kept[5].GetData()->refs = 1;
    kept[6] += u"Y";

    EXPECT_EQ(std::u16string(kept[5].GetString()), u"X");
    EXPECT_EQ(std::u16string(kept[6].GetString()), u"Y");
    EXPECT_EQ(std::u16string(kept[4].GetString()), u"");
    EXPECT_EQ(kept[4].GetData(), &g_EmptyStringData);
    EXPECT_EQ(std::u16string(g_EmptyString.GetString()), u"");
    CWString fresh;
    EXPECT_TRUE(fresh.IsEmpty());
}

TEST(NamedOffsetArray, EntriesStartEmptyAndReleaseTheirNames)
{
    CWString name(u"TOWER.OB3");
    CNamedOffsetArray directory;
    directory.SetSize(3);
    EXPECT_TRUE(directory[2].name.IsEmpty());
    EXPECT_EQ(directory[2].offset, 0u);
    directory[1].name = name;
    directory[1].offset = 1234;
    directory.SetSize(50);
    EXPECT_EQ(directory[1].offset, 1234u);
    // Growing to 50 moves the entries without taking or dropping a share of the name.
    EXPECT_EQ(name.GetData()->refs, 2);
    directory.RemoveAt(0);
    // The entry has moved down from index 1 with its offset.
    EXPECT_EQ(directory[0].offset, 1234u);
    directory.SetSize(0);
    EXPECT_EQ(name.GetData()->refs, 1);
}

// ---------------------------------------------------------------------------
// List

std::vector<intptr_t> Forward(const CPointerList& list)
{
    std::vector<intptr_t> out;
    for (CPointerListNode* n = list.GetHead(); n; n = n->next)
        out.push_back(reinterpret_cast<intptr_t>(n->data));
    return out;
}

std::vector<intptr_t> Backward(const CPointerList& list)
{
    std::vector<intptr_t> out;
    // Follows prev from the tail, then turns the result round, so it compares with the same
    // expected values as Forward and a broken prev link shows.
    for (CPointerListNode* n = list.GetTail(); n; n = n->prev)
        out.push_back(reinterpret_cast<intptr_t>(n->data));
    std::reverse(out.begin(), out.end());
    return out;
}

TEST(PointerList, AddRemoveAndIterateAcrossBlocks)
{
    CPointerList list;
    // The node addresses are needed for the removals below. They hold until the last node is
    // removed and the blocks are freed.
    std::vector<CPointerListNode*> nodes;
    std::vector<intptr_t> expected;
    for (intptr_t i = 1; i <= 25; ++i) {  // three blocks of ten
        nodes.push_back(list.AddTail(Ptr(i)));
        expected.push_back(i);
    }
    EXPECT_EQ(list.GetCount(), 25);
    EXPECT_EQ(nodes[1], nodes[0] + 1);  // a block's first record is used first
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), expected);

    // Middle, head and tail nodes.
    list.RemoveAt(nodes[12]);
    list.RemoveAt(nodes[0]);
    list.RemoveAt(nodes[24]);
    // nodes[i] holds i + 1, so the three removals took 13, 1 and 25.
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](intptr_t v) { return v == 13 || v == 1 || v == 25; }),
                   expected.end());
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), expected);

    // A recycled node comes back from the free list.
    CPointerListNode* again = list.AddTail(Ptr(99));
    // The node removed last is handed out first, ahead of the five records of the third block that
    // were not used yet.
    EXPECT_EQ(again, nodes[24]);
    expected.push_back(99);
    EXPECT_EQ(Forward(list), expected);

    // Takes the 23 remaining values from the head in order. On the emptied list RemoveHead then
    // returns null.
    for (intptr_t v : expected)
        EXPECT_EQ(list.RemoveHead(), Ptr(v));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr);

    // After the last node every block was freed; the list works again.
    list.AddTail(Ptr(5));
    list.AddTail(Ptr(6));
    EXPECT_EQ(Forward(list), (std::vector<intptr_t>{5, 6}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHead(), nullptr);
}

// ---------------------------------------------------------------------------
// Maps

template <class Map, class Key>
std::vector<std::pair<Key, intptr_t>> Iterate(const Map& map)
{
    // A vector keeps duplicates, so an association visited twice makes the result longer than the
    // reference.
    std::vector<std::pair<Key, intptr_t>> out;
    POSITION pos = map.GetStartPosition();
    // GetNextAssoc moves pos on and leaves it null after the last association; an empty map starts
    // with null.
    while (pos) {
        Key key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        out.emplace_back(key, reinterpret_cast<intptr_t>(value));
    }
    return out;
}

TEST(IntPtrMap, BucketsAreKeyShiftedByFourModuloTheTable)
{
    CIntPtrMap map;
    // No bucket of a 17-entry table has this number, so a bucket left unset shows. The map is
    // still empty in the calls below: the bucket is worked out even where no association is found.
    UINT bucket = 99;
    for (INT key = 0; key < 16; ++key) {
        map.GetAssocAt(key, bucket);
        EXPECT_EQ(bucket, 0u) << key;
    }
    map.GetAssocAt(16, bucket);
    EXPECT_EQ(bucket, 1u);
    // 17 * 16 shifted by four is 17, which wraps round to bucket 0.
    map.GetAssocAt(17 * 16, bucket);
    EXPECT_EQ(bucket, 0u);
    map.GetAssocAt(-1, bucket);  // unsigned shift
    // 0x0FFFFFFF modulo 17 is 15. A signed shift would leave the key at -1.
    EXPECT_EQ(bucket, (0xFFFFFFFFu >> 4) % 17);

    // Iteration: buckets in order, each chain from its newest association.
    map[16] = Ptr(160);
    map[0] = Ptr(1);
    map[1] = Ptr(10);
    auto order = Iterate<CIntPtrMap, INT>(map);
    // Keys 0 and 1 share bucket 0, and 1 comes first as the newer. Key 16 sits in bucket 1 and
    // comes last, though it was added first.
    std::vector<std::pair<INT, intptr_t>> expected = {{1, 10}, {0, 1}, {16, 160}};
    EXPECT_EQ(order, expected);
}

TEST(IntPtrMap, ManyKeysIncludingCollisions)
{
    CIntPtrMap map;
    // Takes the same writes as the map, so a key met twice would count once in both.
    std::map<INT, intptr_t> reference;
    for (INT i = 0; i < 600; ++i) {
        // i * 17 * 16 shifted by four is i * 17, a multiple of the table size, so 200 keys form
        // one chain. The other formula also gives negative keys: i = 1 gives -292081.
        INT key = (i % 3 == 0) ? i * 17 * 16 : i * 7919 - 300000;  // a third in bucket 0
        map[key] = Ptr(i + 1);
        reference[key] = i + 1;
    }
    map[12100] = Ptr(-5);  // replaces through the reference
    reference[12100] = -5;
    EXPECT_EQ(map.GetCount(), static_cast<int>(reference.size()));
    for (const auto& [key, value] : reference) {
        void* found = nullptr;
        ASSERT_TRUE(map.Lookup(key, found)) << key;
        EXPECT_EQ(found, Ptr(value));
    }
    // Preset to show that a failed lookup leaves the caller's value alone.
    void* none = Ptr(1);
    EXPECT_FALSE(map.Lookup(123457, none));
    EXPECT_EQ(none, Ptr(1));

    auto all = Iterate<CIntPtrMap, INT>(map);
    std::map<INT, intptr_t> seen(all.begin(), all.end());
    EXPECT_EQ(all.size(), reference.size());
    EXPECT_EQ(seen, reference);

    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    // Key 0 was stored for i = 0 and must be gone. The assignment after it shows that the map can
    // be filled again.
    EXPECT_FALSE(map.Lookup(0, none));
    map[3] = Ptr(3);
    EXPECT_TRUE(map.Lookup(3, none));
}

// Keys whose hashes land in the same bucket of a 17-bucket table.
std::vector<CWString> CollidingKeys(int count)
{
    std::vector<CWString> keys;
    // Tries MODEL0, MODEL1 and so on until count names have landed in bucket 5. Which bucket it is
    // does not matter, but they must share one; i has no upper limit.
    for (int i = 0; (int)keys.size() < count; ++i) {
        CWString key;
        key.Format(u"MODEL%d", i);
        if ((HashWideKey(key) >> 4) % 17 == 5)
            keys.push_back(key);
    }
    return keys;
}

TEST(StringPtrMap, EqualTextsFindOneAssociation)
{
    CModelMap map;
    CWString first(u"TOWER");
    map[first] = Ptr(42);
    EXPECT_EQ(first.GetData()->refs, 2);  // the association shares the key

    CWString other(u"TOWER");  // same text, different representation
    CWString copy(other);      // and a different count
    UINT bucket = 0;
    CStringPtrAssoc* assoc = map.GetAssocAt(copy, bucket);
    ASSERT_NE(assoc, nullptr);
    EXPECT_EQ(assoc->value, Ptr(42));
    EXPECT_EQ(bucket, (HashWideKey(first) >> 4) % 17);
    // The subscript finds the existing association and adds no second one, so the count stays at
    // 1.
    EXPECT_EQ(map[other], Ptr(42));
    EXPECT_EQ(map.GetCount(), 1);
    // Upper and lower case make different keys.
    EXPECT_EQ(map.GetAssocAt(CWString(u"tower"), bucket), nullptr);

    // Removing the last association frees everything; the map works again.
    EXPECT_TRUE(map.RemoveKey(other));
    EXPECT_FALSE(map.RemoveKey(other));
    // The removal went through other, but the share given up is that of first, with which the
    // association was made.
    EXPECT_EQ(first.GetData()->refs, 1);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetAssocAt(first, bucket), nullptr);
    map[CWString(u"")] = Ptr(1);  // the empty key hashes to 0
    EXPECT_EQ(map.GetCount(), 1);
    void* value = nullptr;
    // A default string and the key made from an empty literal have equal texts and reach the same
    // association.
    EXPECT_TRUE(map.Lookup(CWString(), value));
    EXPECT_EQ(value, Ptr(1));
}

TEST(StringPtrMap, ManyKeysWithCollisionsInsertLookupRemoveIterate)
{
    CSampleMap map;
    std::vector<CWString> colliding = CollidingKeys(30);
    std::map<std::u16string, intptr_t> reference;
    for (size_t i = 0; i < colliding.size(); ++i) {
        // Values from 1000 on keep these apart from the 1 to 300 of the sound names.
        map[colliding[i]] = Ptr(1000 + i);
        reference[colliding[i].GetString()] = 1000 + i;
    }
    for (int i = 0; i < 300; ++i) {
        CWString key;
        key.Format(u"sound\\engine%d.wav", i);
        map[key] = Ptr(i + 1);
        reference[key.GetString()] = i + 1;
    }
    EXPECT_EQ(map.GetCount(), static_cast<int>(reference.size()));

    // Remove every other colliding key (heads, middles and tails of the
    // shared chain) and every third other key.
    for (size_t i = 0; i < colliding.size(); i += 2) {
        EXPECT_TRUE(map.RemoveKey(colliding[i]));
        reference.erase(colliding[i].GetString());
    }
    for (int i = 0; i < 300; i += 3) {
        CWString key;
        key.Format(u"sound\\engine%d.wav", i);
        EXPECT_TRUE(map.RemoveKey(key));
        reference.erase(key.GetString());
    }
    // Of 330 keys, 15 colliding and 100 sound names are gone, which leaves 215.
    EXPECT_EQ(map.GetCount(), static_cast<int>(reference.size()));
    for (const auto& [text, value] : reference) {
        void* found = nullptr;
        // The key is built anew from its text, so a hit cannot depend on data shared with the
        // stored key.
        ASSERT_TRUE(map.Lookup(CWString(text.c_str()), found));
        EXPECT_EQ(found, Ptr(value));
    }
    // The removed keys are gone while their odd-numbered neighbours were found above, so each
    // removal joined the chain across the gap.
    for (size_t i = 0; i < colliding.size(); i += 2) {
        void* found = nullptr;
        EXPECT_FALSE(map.Lookup(colliding[i], found));
    }

    auto all = Iterate<CSampleMap, CWString>(map);
    std::map<std::u16string, intptr_t> seen;
    for (const auto& [key, value] : all)
        seen[key.GetString()] = value;
    EXPECT_EQ(all.size(), reference.size());
    EXPECT_EQ(seen, reference);

    // The keys held by the map are released with it.
    CWString held(u"held");
    map[held] = Ptr(1);
    EXPECT_EQ(held.GetData()->refs, 2);
    // Must give back the association's share of the key, leaving the one of held itself.
    map.RemoveAll();
    EXPECT_EQ(held.GetData()->refs, 1);
    EXPECT_EQ(map.GetCount(), 0);
}

}  // namespace
