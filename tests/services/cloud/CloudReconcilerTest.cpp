/*
 * Checks the pure decision behind the cloud save: two texts, the local record and the cloud copy,
 * go in, and the record to keep, whether to upload it and a problem text for either side come out.
 * No store, file or server takes part, so every case is a row in a table. The first test covers
 * readable or absent copies, the second covers text that cannot be read as a record.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/cloud/CloudReconciler.h"
#include "services/cloud/CloudTestSupport.h"

namespace {

using cloud_test::Record;

// The rows together pin the merge: a flag set on either side stays set, while the promoted-games
// list and its version come from the local record. With no local record the list stays empty.
TEST(CloudReconciler, EachPairOfCopiesGivesItsRecordAndUpload) {
    const std::string none;
    const std::string fresh = GameData{}.ToJson();
    const std::string rated = Record(false, true).ToJson();
    const std::string promo = Record(true, false).ToJson();
    const std::string cachedHere = Record(false, false, {"com.a.here"}, 4).ToJson();
    // Carries the higher version, 7 against 4, and still loses: the merged row expects com.a.here
    // with version 4 and takes just the rating from here.
    const std::string cachedThere = Record(false, true, {"com.b.there"}, 7).ToJson();
    struct Case {
        const char* name;
        std::string local, cloud;
        GameData record;
        bool upload;
    } cases[] = {
        {"no save anywhere: a new record, uploaded", none, none, GameData{}, true},
        {"no cloud copy: the local record is uploaded", rated, none, Record(false, true), true},
        {"no local record: the cloud copy's flags are taken, nothing uploaded", none, promo, Record(true, false), false},
        {"an older cloud copy: the local record wins and replaces it", rated, fresh, Record(false, true), true},
        {"the same on both sides: nothing to replace", rated, rated, Record(false, true), false},
        {"a flag only the cloud has stays on", rated, promo, Record(true, true), true},
        {"a fresh local record does not wipe the cloud's progress", fresh, rated, Record(false, true), false},
        {"the promoted-games cache stays this device's", cachedHere, cachedThere, Record(false, true, {"com.a.here"}, 4),
         true},
        {"a new device does not take another's cache", none, cachedThere, Record(false, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = CloudReconciler::Reconcile(c.local, c.cloud);
        EXPECT_EQ(out.record, c.record) << out.record.ToJson();
        EXPECT_EQ(out.upload, c.upload);
        // An empty text means no problem; an absent copy is expected to count as none too.
        EXPECT_EQ(out.cloudProblem, "");
        EXPECT_EQ(out.localProblem, "");
    }
}

// An unreadable cloud copy is different from an absent one: with no local record both give a new
// record, but the absent one is uploaded and the unreadable one is left in place.
TEST(CloudReconciler, ACopyThatIsNotSaveDataIsNeitherTakenNorReplaced) {
    const std::string rated = Record(false, true).ToJson();
    struct Case {
        const char* name;
        std::string local, cloud;
        GameData record;
        bool upload;
        const char* cloudProblem;
        const char* localProblem;
    } cases[] = {
        {"an HTML page in the cloud", rated, "<html><body>Sign in to the hotel network</body></html>", Record(false, true),
         false, "the cloud copy is not the save record's JSON", ""},
        {"a member of the wrong type", rated, R"({"isRated":"yes"})", Record(false, true), false,
         "the cloud copy is not the save record's JSON", ""},
        {"bytes outside ASCII", rated, "{\"isRated\":true,\"miniMoregames\":[\"\xc3\xa9\"]}", Record(false, true), false,
         "the cloud copy is not ASCII text", ""},
        {"garbage in the cloud and no local record: a new one, the cloud left alone", "", "garbage", GameData{}, false,
         "the cloud copy is not the save record's JSON", ""},
        {"a local text that is not a record: the cloud copy is taken", "[1,2]", Record(true, false).ToJson(),
         Record(true, false), false, "", "the local record is not the save record's JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = CloudReconciler::Reconcile(c.local, c.cloud);
        EXPECT_EQ(out.record, c.record) << out.record.ToJson();
        EXPECT_EQ(out.upload, c.upload);
        // The two problems are reported apart, so a bad local text must not be blamed on the cloud
        // copy.
        EXPECT_EQ(out.cloudProblem, c.cloudProblem);
        EXPECT_EQ(out.localProblem, c.localProblem);
    }
}

}  // namespace
