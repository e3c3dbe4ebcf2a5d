#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tl {

// The desktop stand-in for one outside ad network. A phone talks to the networks' SDKs; the
// desktop has this instead, configured per network by development and test copies of the
// configuration: whether a request fills, fails to load, fails to show or is closed early,
// how long a load takes and how long a rewarded video runs. A network with no configuration
// has no ads: every load answers "no ad" at once.
//
// Loads answer on the game thread, from `Poll`, once their delay of unscaled time has passed
// (a load never takes longer than `kLoadTimeout`). A shown ad covers the screen
// (`DesktopAdScreen`) and reports how it ended when it closes.
class DesktopAdNetwork {
public:
    enum class Kind { Interstitial, Rewarded };
    enum class Result { Fill, FailLoad, FailShow, CloseEarly };
    // How a shown ad ended: watched to the end (or closed after its countdown, for an
    // interstitial), closed before the end, or never shown at all.
    enum class ShowResult { Finished, Skipped, Failed };

    struct Settings {
        Result result = Result::Fill;
        double loadDelay = 1.0;
        double videoLength = 15.0;
    };

    using Loaded = std::function<void(bool loaded)>;
    using Closed = std::function<void(ShowResult)>;

    // A load that has not answered by then has failed.
    static constexpr double kLoadTimeout = 20.0;

    // The network of that name ("ADMOB", "VUNGLE"...), made on first use; lives for the run.
    static DesktopAdNetwork& Get(const std::string& name);
    // Parses a configured result: "fill", "fail-load", "fail-show", "close-early".
    static std::optional<Result> ParseResult(const std::string& text);

    const std::string& name() const { return name_; }
    void Configure(std::optional<Settings> settings);
    const std::optional<Settings>& settings() const { return settings_; }

    // Asks for an ad of that kind. `done` runs once: at once when the network has nothing to
    // give, else from Poll when the load ends. A second load while one is out replaces the
    // first's answer.
    void Load(Kind kind, Loaded done);
    bool IsReady(Kind kind) const;
    bool IsLoading(Kind kind) const;
    // Shows the ready ad of that kind; `closed` runs once, when it has ended (at once, with
    // Failed, when nothing is ready or the network fails to show). Showing uses the ad up.
    void Show(Kind kind, Closed closed);

    // Game thread, once a frame: ends the loads that are due.
    static void Poll();
    // What was asked of the networks since the last reset, oldest first ("VUNGLE load Rewarded",
    // "ADMOB show Interstitial").
    static const std::vector<std::string>& Requests();
    // Forgets every network's configuration, ads and loads, and the request record.
    static void ResetAll();

    static const char* KindName(Kind kind);

private:
    explicit DesktopAdNetwork(std::string name) : name_(std::move(name)) {}
    struct Slot {
        bool ready = false;
        bool loading = false;
        double dueAt = 0.0;
        bool willFill = false;
        Loaded done;
    };
    Slot& SlotOf(Kind kind) { return kind == Kind::Interstitial ? interstitial_ : rewarded_; }
    const Slot& SlotOf(Kind kind) const { return kind == Kind::Interstitial ? interstitial_ : rewarded_; }
    void PollSlot(Kind kind, double now);

    std::string name_;
    std::optional<Settings> settings_;
    Slot interstitial_, rewarded_;
};

}  // namespace tl
