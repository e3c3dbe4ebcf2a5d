/*
 * Checks how server documents are read over a set of fallback values and written back out. Reading
 * takes the JSON text and a complete document, and returns a merged document, an error text and a
 * list of the fields that fell back. The tests go from complete packaged files, through partly bad
 * input and input refused as a whole, to a round trip through the writer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "services/BaseData.h"
#include "services/CommonData.h"
#include "services/ServerDataHandler.h"
#include "services/ServerDocument.h"

namespace {

// A file that can't be opened gives an empty text, not an exception. The reader refuses that with
// an error, so an absent asset still fails the test.
std::string Packaged(const char* name) {
    std::ifstream in(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets/config" / (std::string(name) + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The packaged copies are complete: read over the built-in values, no field falls back.
TEST(ServerDocument, PackagedCopiesHoldEveryField) {
    const auto common = ReadServerDocument(Packaged("CommonData"), ServerDataHandler::BuiltInCommonData());
    const auto base = ReadServerDocument(Packaged("BaseData"), ServerDataHandler::BuiltInBaseData());
    EXPECT_EQ(common.error, "");
    EXPECT_EQ(base.error, "");
    // The message part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(common.fallbacks.empty()) << common.fallbacks.front();
    EXPECT_TRUE(base.fallbacks.empty()) << base.fallbacks.front();
    EXPECT_EQ(base.document.MenuAds, (std::vector<int>{2, 0}));
    EXPECT_EQ(base.document.version.armv7, "0.1.0");
    EXPECT_EQ(common.document.MiniMoreGames.miniGamesPkg.size(), 3u);
}

// A remote document over the packaged one: good fields are taken, bad ones keep the packaged
// value and are named.
TEST(ServerDocument, BadFieldsFallBackOneByOne) {
    // Some values are changed from the built-in ones, to show that a bad field falls back to the
    // document passed in.
    BaseData packaged = ServerDataHandler::BuiltInBaseData();
    packaged.version.armv7 = "0.1.0";
    packaged.Promo.PromoCode = "PACKAGED";
    // One bad element spoils a whole list, so [3, "2"] is dropped entirely, and a text in place of
    // the version object loses all of it. A whole number is accepted for a decimal field (2
    // becomes 2.0), but 2.5 isn't accepted for a whole one, nor 1 for isalterAds.
    const std::string remote = R"({
        "MenuAds": [],
        "InterstitialAds": [4, 9, 2],
        "RewardVideoAds": [3, "2"],
        "Promo": {"PromoCoins": 250, "PromoCode": 7, "isEnabled": true},
        "AdsDelay": {"AdToAdDelay": 45.5, "LevelCompletedDelay": 2, "LevelFailedDelay": "1"},
        "version": "0.2.0",
        "isalterAds": 1,
        "exitPageAdType": 2.5,
        "unknownKey": {"ignored": true}
    })";
    const DocumentRead<BaseData> read = ReadServerDocument(remote, packaged);
    EXPECT_EQ(read.error, "");
    const BaseData& d = read.document;
    EXPECT_EQ(d.InterstitialAds, (std::vector<int>{4, 9, 2})) << "values outside the known networks are kept";
    EXPECT_EQ(d.Promo.PromoCoins, 250);
    EXPECT_FLOAT_EQ(d.AdsDelay.AdToAdDelay, 45.5f);
    EXPECT_FLOAT_EQ(d.AdsDelay.LevelCompletedDelay, 2.0f);
    // Fallen back:
    EXPECT_EQ(d.MenuAds, packaged.MenuAds);
    EXPECT_EQ(d.RewardVideoAds, packaged.RewardVideoAds);
    EXPECT_EQ(d.Promo.PromoCode, "PACKAGED");
    EXPECT_FLOAT_EQ(d.AdsDelay.LevelFailedDelay, packaged.AdsDelay.LevelFailedDelay);
    EXPECT_EQ(d.version.armv7, "0.1.0");
    EXPECT_EQ(d.isalterAds, packaged.isalterAds);
    EXPECT_EQ(d.exitPageAdType, packaged.exitPageAdType);
    // Names are the path to the field with the reason in brackets. Each is searched for, so other
    // absent fields may be listed too.
    for (const char* named : {"MenuAds (empty)", "RewardVideoAds (wrong type)", "Promo.PromoCode (wrong type)",
                              "AdsDelay.LevelFailedDelay (wrong type)", "version (wrong type)", "isalterAds (wrong type)",
                              "exitPageAdType (wrong type)", "Share (missing)"}) {
        EXPECT_NE(std::find(read.fallbacks.begin(), read.fallbacks.end(), named), read.fallbacks.end()) << named;
    }
}

TEST(ServerDocument, WhatIsNotAnObjectIsRefusedWhole) {
    CommonData packaged = ServerDataHandler::BuiltInCommonData();
    packaged.MoreGames = "PACKAGED";
    // The last text is an object cut off before its closing brace: even its readable field must
    // not be taken.
    for (const char* text : {"<html>Maintenance</html>", "", "[1,2]", "\"text\"", "{\"MoreGames\": \"x\""}) {
        const auto read = ReadServerDocument(text, packaged);
        EXPECT_FALSE(read.error.empty()) << text;
        EXPECT_EQ(read.document.MoreGames, "PACKAGED") << text;
    }
}

// What is written reads back the same: the reader and the writer list the same fields.
TEST(ServerDocument, WrittenDocumentsReadBackUnchanged) {
    BaseData base = ServerDataHandler::BuiltInBaseData();
    base.MenuAds = {0, 6};
    base.version.armv7 = "3.4.5";
    // 12.25 has an exact binary form, so the trip through text can't change it by rounding.
    base.AdsDelay.AdToAdDelay = 12.25f;
    // Read over a default-built document, so a field the writer left out would show up as a
    // fallback.
    const auto read = ReadServerDocument(WriteServerDocument(base).dump(), BaseData{});
    EXPECT_TRUE(read.fallbacks.empty());
    EXPECT_EQ(WriteServerDocument(read.document), WriteServerDocument(base));
}

}  // namespace
