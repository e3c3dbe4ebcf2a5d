/*
 * Loads two configuration documents in sequence, CommonData and then BaseData, and reports once
 * both are held. LoadServerData stores the callback and starts LoadCommon, which hands on to
 * LoadBase, which hands on to Complete. Each step first reads the packaged copy over the built-in
 * values and, given a connection and an address, lays the server's answer over that. The base step
 * starts after the common result is stored, so Complete can read CommonData. connected_ and done_
 * carry the caller's state across the asynchronous requests.
 */
#include "services/ServerDataHandler.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/scene/Log.h"
#include "platform/storage/Assets.h"
#include "services/ServerDocument.h"
#include "services/ServicesConfig.h"
#include "services/VelmoraLibHandler_Velmora.h"

namespace {

// The separator goes in front of a part once out holds text, so {"a", "b"} gives "a, b" and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The packaged copy over the built-in values. Missing fields of a packaged copy are not
// worth a line each: the built-in values are the same sample values.
template <class Document>
Document ReadPackaged(const std::string& name, const std::string& fileName, const Document& builtIn, std::string& source) {
    const std::filesystem::path path = ServerDataHandler::PackagedPath(fileName);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        tl::Log::Error("ServerDataHandler: the packaged " + name + " " + path.string() + " cannot be read; built-in values are used");
        source = "built-in";
        return builtIn;
    }
    const std::string body = text.str();
    // The cap is inclusive: 256 * 1024 = 262144 bytes still pass, one more falls back to the
    // built-in values.
    if (body.size() > ServerDataHandler::kMaxDocumentBytes) {
        tl::Log::Error("ServerDataHandler: the packaged " + name + " " + path.string() + " is over the size cap; built-in values are used");
        source = "built-in";
        return builtIn;
    }
    DocumentRead<Document> read = ReadServerDocument(body, builtIn);
    if (!read.error.empty()) {
        tl::Log::Error("ServerDataHandler: the packaged " + name + " " + path.string() + " is " + read.error + "; built-in values are used");
        source = "built-in";
        return builtIn;
    }
    source = "packaged";
    // document is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(read.document);
}

// The server's answer over the packaged copy; logs whatever was not taken from the server.
template <class Document>
Document ReadRemote(const std::string& name, const tl::HttpResponse& answer, const Document& packaged, std::string& source) {
    const std::string where = name + " from " + answer.url;
    // source is left alone on both failure paths, so it still says "packaged" or "built-in" as
    // ReadPackaged set it.
    if (!answer.Succeeded()) {
        tl::Log::Warning("ServerDataHandler: " + where + " failed (" + answer.Problem() + "); the packaged copy is used");
        return packaged;
    }
    DocumentRead<Document> read = ReadServerDocument(answer.body, packaged);
    if (!read.error.empty()) {
        tl::Log::Warning("ServerDataHandler: " + where + " is " + read.error + "; the packaged copy is used");
        return packaged;
    }
    source = "server";
    if (!read.fallbacks.empty())
        tl::Log::Warning("ServerDataHandler: " + where + ": packaged values kept for " + Joined(read.fallbacks));
    else
        tl::Log::Info("ServerDataHandler: " + where);
    return std::move(read.document);
}

tl::HttpRequest DocumentRequest(const std::string& url) {
    tl::HttpRequest r;
    r.url = url;
    r.totalTimeout = ServicesConfig::Current().documentTimeout;
    // The connect limit may not exceed the whole request's: with the default documentTimeout of
    // 2.5, a longer connect limit is cut to 2.5.
    r.connectTimeout = std::min(r.connectTimeout, r.totalTimeout);
    r.maxBodyBytes = ServerDataHandler::kMaxDocumentBytes;
    return r;
}

}  // namespace

void ServerDataHandler::Awake() { SetInstance(this); }

std::filesystem::path ServerDataHandler::PackagedPath(const std::string& fileName) {
    return tl::Assets::Folder() / "config" / (fileName + ".json");
}

::CommonData ServerDataHandler::BuiltInCommonData() {
    ::CommonData d;
    d.MenuAd.excludeMenuAds = {"com.trackline.game", "com.trackline.race", "com.trackline.lite"};
    d.MoreGames = "Trackline";
    d.MiniMoreGames.miniGamesPkg = {"com.trackline.race", "com.trackline.cargo", "com.trackline.metro"};
    return d;
}

::BaseData ServerDataHandler::BuiltInBaseData() { return {}; }

// Without a connection, or with neither address configured, the whole chain runs inside this call
// and done is called before it returns, so callers must have their own state ready first.
void ServerDataHandler::LoadServerData(bool isInternetAvailable, std::function<void()> done) {
    connected_ = isInternetAvailable;
    done_ = std::move(done);
    if (!connected_) tl::Log::Info("ServerDataHandler: no connection; the packaged documents are used");
    LoadCommon(connected_);
}

void ServerDataHandler::LoadCommon(bool remote) {
    // Read even when a server copy is to follow, because it supplies the fields that the answer
    // lacks or spoils.
    const ::CommonData packaged = ReadPackaged("CommonData", CommomDataFileName, BuiltInCommonData(), commonSource);
    const std::string& url = ServicesConfig::Current().CommonDataURL;
    if (!remote || url.empty()) {
        CommonData = std::make_unique<::CommonData>(packaged);
        return LoadBase(remote);
    }
    tl::Ref<ServerDataHandler> self(this);
    // The answer may come after this component is gone, so the callback holds a Ref and checks it;
    // in that case the chain stops and done is not called. packaged is captured by value because
    // the local ends with this function.
    tl::HttpClient::Shared().Send(DocumentRequest(url), [self, packaged, remote](const tl::HttpResponse& answer) {
        ServerDataHandler* h = self.get();
        if (!h) return;
        h->CommonData = std::make_unique<::CommonData>(ReadRemote("CommonData", answer, packaged, h->commonSource));
        h->LoadBase(remote);
    });
}

void ServerDataHandler::LoadBase(bool remote) {
    const ::BaseData packaged = ReadPackaged("BaseData", BaseDataFileName, BuiltInBaseData(), baseSource);
    const std::string& url = ServicesConfig::Current().BaseDataURL;
    if (!remote || url.empty()) {
        BaseData = std::make_unique<::BaseData>(packaged);
        return Complete();
    }
    tl::Ref<ServerDataHandler> self(this);
    tl::HttpClient::Shared().Send(DocumentRequest(url), [self, packaged](const tl::HttpResponse& answer) {
        ServerDataHandler* h = self.get();
        if (!h) return;
        h->BaseData = std::make_unique<::BaseData>(ReadRemote("BaseData", answer, packaged, h->baseSource));
        h->Complete();
    });
}

void ServerDataHandler::Complete() {
    // The exit page is preloaded only when there is a network to load it from.
    if (connected_) {
        if (auto* bridge = VelmoraLibHandler_Velmora::Instance()) bridge->LoadWebView(CommonData->ExitPage.Landscape_Link);
    }
    tl::Log::Line("ServerDataHandler: CommonData ", commonSource, ", BaseData ", baseSource);
    // The callback is moved into a local before it runs, so it may call LoadServerData again
    // without overwriting the function being executed.
    if (auto done = std::move(done_)) done();
}
