/*
 * Runs one connectivity probe at a time and reports it through a callback. CheckInternetConnection
 * stores the callback and sends the request; then either the response or the time limit counted in
 * Update reaches Answer first. The waiting_ flag decides that race: whichever comes first clears
 * it, and the later one is ignored.
 */
#include "services/InternetHandler.h"

#include <algorithm>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

void InternetHandler::Awake() { SetInstance(this); }

void InternetHandler::CheckInternetConnection(const std::string& url, std::function<void(bool)> callback) {
    callback_ = std::move(callback);
    waiting_ = true;
    if (url.empty()) return Answer(false);
    tl::HttpRequest request;
    request.url = url;
    request.totalTimeout = timeOut;
    // Connecting may take no longer than the whole probe; a shorter default is kept.
    request.connectTimeout = std::min(request.connectTimeout, static_cast<double>(timeOut));
    request.maxBodyBytes = 64 * 1024;
    tl::Ref<InternetHandler> self(this);
    tl::HttpClient::Shared().Send(request, [self](const tl::HttpResponse& answer) {
        InternetHandler* h = self.get();
        if (!h || !h->waiting_) return;
        if (!answer.ok) tl::Log::Warning("InternetHandler: probe " + answer.url + " failed (" + answer.Problem() + ")");
        h->Answer(answer.ok && !h->failed);
    });
}

void InternetHandler::Update() {
    if (!waiting_) return;
    // Tested before this frame's time is added, so a timer that passes 10 s in one frame answers
    // false in the next.
    if (timer > timeOut) {
        failed = true;
        tl::Log::Warning("InternetHandler: no answer from the probe within " + tl::FormatFloat(timeOut) + " s");
        return Answer(false);
    }
    timer += tl::Time::unscaledDeltaTime();
}

void InternetHandler::Answer(bool connected) {
    waiting_ = false;
    tl::Log::Line("InternetHandler: connected ", connected);
    // The callback is moved out before it runs, so it may start another probe without overwriting
    // itself; an empty one is skipped.
    if (auto callback = std::move(callback_)) callback(connected);
}
