/*
 * Merges the local and cloud save texts into one record and decides whether the cloud copy must be
 * rewritten, touching no storage itself.
 */
#include "services/cloud/CloudReconciler.h"

std::optional<GameData> CloudReconciler::ParseCloud(const std::string& bytes, std::string& problem) {
    for (unsigned char c : bytes) {
        if (c >= 0x80) {
            problem = "not ASCII text";
            return std::nullopt;
        }
    }
    std::optional<GameData> record = GameData::FromJson(bytes);
    if (!record) problem = "not the save record's JSON";
    return record;
}

CloudReconciler::Outcome CloudReconciler::Reconcile(const std::string& localText, const std::string& cloudBytes) {
    Outcome out;
    std::optional<GameData> local;
    if (!localText.empty()) {
        local = ParseCloud(localText, out.localProblem);
        if (!local) out.localProblem = "the local record is " + out.localProblem;
    }
    std::optional<GameData> cloud;
    if (!cloudBytes.empty()) {
        cloud = ParseCloud(cloudBytes, out.cloudProblem);
        if (!cloud) out.cloudProblem = "the cloud copy is " + out.cloudProblem;
    }

    // With no usable local record the merge starts from defaults.
    out.record = local.value_or(GameData{});
    if (cloudBytes.empty()) {
        out.upload = true;
    } else if (cloud) {
        out.record.isPromoCodeApplied = out.record.isPromoCodeApplied || cloud->isPromoCodeApplied;
        out.record.isRated = out.record.isRated || cloud->isRated;
        // Compared as text with the stored bytes. With promo on and rated off locally, and the
        // reverse in the cloud, both end up on, the text differs from the cloud's, and the record
        // is uploaded.
        out.upload = local.has_value() && out.record.ToJson() != cloudBytes;
    }
    return out;
}
