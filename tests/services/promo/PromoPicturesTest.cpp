// What may become a cached promotional picture, and how it reaches its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "services/ServerTime.h"
#include "services/promo/PromoPictures.h"
#include "services/promo/VelmoraAdHandler_Velmora.h"
#include "support/TempFolder.h"
#include "services/promo/PromoTestPictures.h"

namespace {

// The parameter is a copy, so the caller's picture stays whole and can be used again. The leading
// half is kept, which leaves the start of the file in place and loses its end.
std::string Cut(std::string bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

TEST(PromoPictures, OnlyWholePicturesWithinTheCapsAreKept) {
    const std::string jpeg = promo_test::Jpeg(160, 90);
    const std::string png = promo_test::Png(64, 64);
    std::string padded = jpeg;
    // The valid JPEG stays at the front and zeros follow it up to one byte past the cap, so the
    // size is what gets it refused and not a broken picture.
    padded.resize(PromoPictures::kMaxBytes + 1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // a part of the reason; empty: kept
    } cases[] = {
        {"a JPEG", jpeg, ""},
        {"a PNG", png, ""},
        {"a JPEG cut in half", Cut(jpeg), "cut short"},
        {"a PNG cut in half", Cut(png), "cut short"},
        {"a PNG without its last bytes", png.substr(0, png.size() - 4), "cut short"},
        {"too many bytes", padded, "over the cap"},
        {"too wide", promo_test::Png(PromoPictures::kMaxSide + 1, 8), "over the cap"},
        {"too many pixels", promo_test::Png(2000, 2000), "over the cap"},
        {"a web page", "<html><body>Maintenance</body></html>", "not a JPEG or PNG"},
        {"nothing", "", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = PromoPictures::Refusal(c.bytes);
        // The kept cases need a branch of their own: find("") answers 0 for any string, so the
        // search below would pass whatever reason came back.
        if (std::string(c.refusal).empty()) EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
}

TEST(PromoPictures, StoringReplacesWholeOrRemovesTheOldFile) {
    test_support::TempFolder folder("trackline-promo-store");
    const std::filesystem::path file = folder.path() / "AD0.jpg";
    EXPECT_EQ(PromoPictures::Store(file, promo_test::Jpeg(32, 18)), "");
    EXPECT_TRUE(PromoPictures::Usable(file));
    // Another size and colour than the first picture, so the bytes differ and the comparison below
    // can tell a replaced file from an untouched one.
    const std::string second = promo_test::Jpeg(64, 36, 10, 200, 10);
    EXPECT_EQ(PromoPictures::Store(file, second), "");
    std::stringstream read;
    // The temporary stream closes at the end of this statement, so the file is no longer held open
    // when Store is called on it again.
    read << std::ifstream(file, std::ios::binary).rdbuf();
    EXPECT_EQ(read.str(), second) << "the new picture replaces the old one";
    // A refused picture takes the old one with it: the slot hides rather than show a stale game.
    EXPECT_NE(PromoPictures::Store(file, Cut(second)), "");
    EXPECT_FALSE(std::filesystem::exists(file));
    // The folder must be empty, not merely without AD0.jpg: a working file left by one of the
    // three Store calls would be named here.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST(PromoPictures, ACachedPictureOverItsCapIsNotShown) {
    test_support::TempFolder folder("trackline-promo-usable");
    const std::filesystem::path wide = folder.path() / "wide.png";
    // Written directly, because Store would refuse a picture this wide. Usable therefore has to
    // find the excess itself in a file that is already in the folder.
    std::ofstream(wide, std::ios::binary) << promo_test::Png(PromoPictures::kMaxSide + 100, 4);
    EXPECT_FALSE(PromoPictures::Usable(wide));
    EXPECT_FALSE(PromoPictures::Usable(folder.path() / "missing.png"));
    const std::filesystem::path fine = folder.path() / "fine.png";
    std::ofstream(fine, std::ios::binary) << promo_test::Png(40, 40);
    EXPECT_TRUE(PromoPictures::Usable(fine));
}

TEST(PromoAddresses, SlidesAndIconsAreNamedAfterTheAppIdsLastPart) {
    using H = VelmoraAdHandler_Velmora;
    const std::string folder = "https://trackline.example/icons/";
    EXPECT_EQ(H::SlideAddress(folder, "com.maker.railgame", false), folder + "railgame_L.jpg");
    EXPECT_EQ(H::SlideAddress(folder, "com.maker.railgame", true), folder + "railgame.jpg");
    EXPECT_EQ(H::IconAddress(folder, "com.maker.railgame"), folder + "railgame_I.png");
    // An id without a dot is its own last part, so it is used whole.
    EXPECT_EQ(H::IconAddress(folder, "plain"), folder + "plain_I.png");
}

// The result is the second time minus the first, in days with a fraction: 18:00 to 06:00 the next
// morning is 12 hours, or 0.5, and a second time one day earlier gives -1. From 28 February to 1
// March is one day in 2021 but two in the leap year 2024.
TEST(PromoAddresses, DaysBetweenCountsTheTimeOfDayAcrossMonthsAndYears) {
    using H = VelmoraAdHandler_Velmora;
    struct Case {
        const char* from;
        const char* to;
        double days;
    } cases[] = {
        {"05-03-2021#07:08:09", "05-03-2021#19:08:09", 0.5},
        {"28-02-2021#12:00:00", "01-03-2021#12:00:00", 1.0},
        {"28-02-2024#12:00:00", "01-03-2024#12:00:00", 2.0},
        {"31-12-2020#18:00:00", "01-01-2021#06:00:00", 0.5},
        {"06-03-2021#00:00:00", "05-03-2021#00:00:00", -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        // Both parsed values are dereferenced directly, so a new case needs strings in the same
        // day-month-year#time form.
        EXPECT_DOUBLE_EQ(H::DaysBetween(*StringToDateTime(c.from), *StringToDateTime(c.to)), c.days);
    }
}

}  // namespace
