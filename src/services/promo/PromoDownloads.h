#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Fetching one promotional picture into its file in the data folder. Addresses from the
// configuration must be https (plain http only on this machine, for the development server
// and the tests); anything else is refused and logged, never rewritten. The answer is checked
// and stored by PromoPictures; `done(true)` runs on the game thread once the picture is in
// place, `done(false)` once it is not, exactly once either way.
class PromoDownloads {
public:
    using Done = std::function<void(bool stored)>;

    static void Fetch(const std::string& url, const std::filesystem::path& file, Done done);
    // Pictures asked for in this run (refused addresses included): tests see the cache at work.
    static int Asked();
};
