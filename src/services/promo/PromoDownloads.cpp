#include "services/promo/PromoDownloads.h"

#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/net/UrlRules.h"
#include "platform/scene/Log.h"
#include "services/promo/PromoPictures.h"

namespace {
int asked = 0;
}

void PromoDownloads::Fetch(const std::string& url, const std::filesystem::path& file, Done done) {
    ++asked;
    const std::string name = file.filename().string();
    if (std::string refusal = tl::UrlRules::RefusalFor(url); !refusal.empty()) {
        tl::Log::Warning("Cross-promotion: " + name + " not downloaded: " + url + " refused (" + refusal + ")");
        // Answered in a later frame, as a real download is: callers never see it re-entrantly.
        tl::MainThreadQueue::Post([done = std::move(done)] { done(false); });
        return;
    }
    tl::HttpRequest request;
    request.url = url;
    request.totalTimeout = 10.0;
    // Room past the picture cap, so an oversized picture arrives and is refused by its size
    // (its old file goes too); only something far larger ends as a failed transfer.
    request.maxBodyBytes = 2 * PromoPictures::kMaxBytes;
    tl::HttpClient::Shared().Send(request, [file, name, done = std::move(done)](const tl::HttpResponse& answer) {
        if (!answer.Succeeded()) {
            // The old picture, if any, stays: a server having a bad day takes nothing away.
            tl::Log::Warning("Cross-promotion: " + name + " from " + answer.url + " failed (" + answer.Problem() + ")");
            return done(false);
        }
        if (std::string problem = PromoPictures::Store(file, answer.body); !problem.empty()) {
            tl::Log::Warning("Cross-promotion: " + name + " from " + answer.url + " discarded: " + problem);
            return done(false);
        }
        tl::Log::Info("Cross-promotion: " + name + " downloaded from " + answer.url);
        done(true);
    });
}

int PromoDownloads::Asked() { return asked; }
