#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringUtils.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

namespace {

struct Probe : vq::Ref {
    static inline int alive = 0;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init() { return true; }
};

TEST(RefCounting, PoolFreesWhatNobodyRetainsAndHandleKeepsTheRest) {
    vq::RefPtr<Probe> kept;
    {
        vq::AutoreleasePool::Scope scope;
        Probe* loose = vq::createAutoreleased<Probe>();
        kept = vq::createAutoreleased<Probe>();
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(Probe::alive, 2);
    }
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Utf16, CountsSurrogatePairsAsTwoUnitsAndReplacesBrokenBytes) {
    struct Case {
        std::string utf8;
        size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {"あい", 2}, {"\xF0\x9F\x98\x80", 2}, {"\xE3\x81", 2}, {"a\xFFz", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(vq::StringUtils::utf16Length(c.utf8), c.units) << c.utf8;
        EXPECT_EQ(vq::StringUtils::utf8ToUtf16(c.utf8).size(), c.units) << c.utf8;
    }
    EXPECT_EQ(vq::StringUtils::utf16ToUtf8(vq::StringUtils::utf8ToUtf16("あ😀い")), "あ😀い");
}

TEST(ValueVariant, ConvertsBetweenScalarsAndGivesNeutralValuesOtherwise) {
    EXPECT_EQ(vq::Value("42").asInt(), 42);
    EXPECT_EQ(vq::Value(3.9).asInt(), 3);
    EXPECT_EQ(vq::Value(1e300).asInt(), 2147483647);
    EXPECT_TRUE(vq::Value("true").asBool());
    EXPECT_FALSE(vq::Value("0").asBool());
    EXPECT_EQ(vq::Value(7).asString(), "7");
    EXPECT_TRUE(vq::Value(5).asValueMap().empty());
    vq::Value v(5);
    v.asValueVector().push_back(vq::Value("x"));
    EXPECT_EQ(v.getType(), vq::Value::Type::VECTOR);
    EXPECT_EQ(v.getDescription(), "[\"x\"]");
}

} // namespace
